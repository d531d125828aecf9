#pragma once
// The counters tasks are measured by. Each counter is saved as an int under its member name
// ("BestScore"), which ToString gives; LocalSave uses it when a TaskType is the key.

#include <string>

enum class TaskType : int {
    SignInDay = 0,    // days signed in
    GradeNum = 1,     // player grade reached
    BestScore = 2,    // best score
    GameTimes = 3,    // games played
    ReliveTimes = 4,  // revives used
};

/// The member name ("BestScore"); "TaskType(<value>)" for a value that names no member.
std::string ToString(TaskType type);
