/*
 * Keeps the current run's score in memory and the best score in the save, and announces changes to
 * both by message.
 */
#include "game/side/ScoreMgr.h"

#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/side/TaskType.h"

void ScoreMgr::Init() {
    bestScore = LocalSave::GetInt(TaskType::BestScore, SaveDefault::TaskCounter);
}

void ScoreMgr::SetScore(int value) {
    int old = score;
    score = value;
    // Goes out before the best score is raised, so a listener still reads the old best. From 3 to
    // 5 it carries 2 and 5.
    Send::SendMsg(SendType::ScoreChange, {score - old, score});
    if (score > bestScore) {
        bestScore = score;
        // Saved before the message, because TaskMgr reads the counter back from the save.
        LocalSave::SetInt(TaskType::BestScore, bestScore);
        Send::SendMsg(SendType::TaskValueChange, {TaskType::BestScore});
    }
}
