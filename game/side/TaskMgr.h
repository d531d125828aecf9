#pragma once
// The tasks: one TaskInfo per row of the task table. A task completes, once, when the counter it
// measures (saved under the TaskType member name) reaches its condition; completion is saved
// ("TaskComplete" + id) and sent as TaskComplete [task id], which can unlock a shop skin.

#include <memory>
#include <vector>

#include "game/frame/BoxedArgs.h"
#include "game/frame/Singleton.h"
#include "game/side/RefTask.h"

/// One task's state.
class TaskInfo {
  public:
    /// Remembers the row (never null); reads whether the task is complete.
    explicit TaskInfo(std::shared_ptr<const RefTask> row);
    /// Saves the completion and sends TaskComplete [TaskId]; nothing when already complete.
    void CompleteTask();

    std::shared_ptr<const RefTask> refTask;  // the task row
    bool isComplete = false;                 // saved under "TaskComplete" + id
};

class TaskMgr : public Singleton<TaskMgr> {
  public:
    /// Builds the task list from the loaded task rows and registers OnTaskValueChange.
    void Init();
    /// Removes the listener.
    void Clear();
    void InitMsg();
    void ClearMsg();
    /// TaskValueChange [TaskType]: completes every open task of that counter whose condition
    /// the saved counter has reached.
    void OnTaskValueChange(const BoxedArgs& objs);

    std::vector<std::unique_ptr<TaskInfo>> taskList;  // in table order
};
