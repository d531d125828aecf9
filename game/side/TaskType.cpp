#include "game/side/TaskType.h"

std::string ToString(TaskType type) {
    switch (type) {
        case TaskType::SignInDay: return "SignInDay";
        case TaskType::GradeNum: return "GradeNum";
        case TaskType::BestScore: return "BestScore";
        case TaskType::GameTimes: return "GameTimes";
        case TaskType::ReliveTimes: return "ReliveTimes";
    }
    return "TaskType(" + std::to_string(static_cast<int>(type)) + ")";
}
