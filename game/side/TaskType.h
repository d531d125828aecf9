#pragma once
// The counters tasks are measured by. Each counter is saved as an int under its member name
// ("BestScore"), which ToString gives; LocalSave uses it when a TaskType is the key, and the
// task table names it in its TaskType column.

#include <string>

#include "game/frame/EnumNames.h"

enum class TaskType : int {
    SignInDay = 0,    // days signed in
    GradeNum = 1,     // player grade reached
    BestScore = 2,    // best score
    GameTimes = 3,    // games played
    ReliveTimes = 4,  // revives used
};

template <>
struct EnumNames<TaskType> {
    static constexpr const char* typeName = "TaskType";
    static constexpr EnumMember<TaskType> members[] = {{"SignInDay", TaskType::SignInDay},
                                                       {"GradeNum", TaskType::GradeNum},
                                                       {"BestScore", TaskType::BestScore},
                                                       {"GameTimes", TaskType::GameTimes},
                                                       {"ReliveTimes", TaskType::ReliveTimes}};
};

/// The member name ("BestScore"); "TaskType(<value>)" for a value that names no member.
std::string ToString(TaskType type);
