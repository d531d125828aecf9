/*
 * Keeps grade, ceiling and experience in memory and announces each change as a difference plus new
 * values; only the grade is saved.
 */
#include "game/side/GradeMgr.h"

#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"

void GradeMgr::Init() {
    grade = LocalSave::GetInt(SaveKey::Grade, SaveDefault::Grade);
    maxExp = CeilingOf(grade);
}

void GradeMgr::SetGrade(int value) {
    int old = grade;
    grade = value;
    // Going from grade 2 to 3 makes the ceiling 300.
    maxExp = CeilingOf(grade);
    LocalSave::SetInt(SaveKey::Grade, grade);
    Send::SendMsg(SendType::GradeChange, {grade - old, grade});
}

void GradeMgr::SetExp(int value) {
    int old = exp;
    exp = value;
    Send::SendMsg(SendType::ExpChange, {exp - old, exp, maxExp});
}
