#pragma once
// One row of the task table (refdata/task): a task completes when its counter reaches Condition.
// The start-up tables do not include it; whoever loads it fills cacheMap before TaskMgr.Init.

#include <memory>

#include "game/frame/OrderedMap.h"
#include "game/frame/RefBase.h"
#include "game/side/TaskType.h"

class RefTask : public RefBase {
  public:
    int TaskId = 0;                               // the row's key
    ::TaskType TaskType = ::TaskType::SignInDay;  // the counter measured
    int Condition = 0;                            // the counter value that completes the task

    /// Every loaded row by TaskId, in table order.
    static inline OrderedMap<int, std::shared_ptr<RefTask>> cacheMap;

    /// "TaskId".
    std::string GetFirstKeyName() const override { return "TaskId"; }
    /// Reads TaskId, TaskType and Condition from the row.
    void LoadByLine(const Row& row, int rowLine) override;
};
