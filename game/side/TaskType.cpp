/*
 * Gives a task type's save name, falling back to its number.
 */
#include "game/side/TaskType.h"

std::string ToString(TaskType type) {
    std::string name = EnumToName(type);
    if (!name.empty()) return name;
    return "TaskType(" + std::to_string(static_cast<int>(type)) + ")";
}
