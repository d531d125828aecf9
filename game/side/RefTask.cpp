/*
 * Hands the row to RefBase first, since the typed getters below take only a column name, then
 * fills the three task fields.
 */
#include "game/side/RefTask.h"

void RefTask::LoadByLine(const Row& row, int rowLine) {
    RefBase::LoadByLine(row, rowLine);
    TaskId = GetInt("TaskId");
    TaskType = GetEnum<::TaskType>("TaskType");
    Condition = GetInt("Condition");
}
