/*
 * Completes tasks when a saved counter reaches their condition. TaskMgr builds its list from
 * RefTask::cacheMap, which must be filled before Init, then waits for TaskValueChange; the message
 * names only the counter, and its value comes from the save. TaskInfo then records the completion
 * and announces it.
 */
#include "game/side/TaskMgr.h"

#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"

TaskInfo::TaskInfo(std::shared_ptr<const RefTask> row)
    : refTask(std::move(row)),
      isComplete(LocalSave::GetBool(SaveKey::TaskComplete(refTask->TaskId), SaveDefault::TaskComplete)) {}

void TaskInfo::CompleteTask() {
    if (isComplete) return;
    // Set and saved before sending, so a listener that triggers another counter change cannot
    // complete this task twice.
    isComplete = true;
    LocalSave::SetBool(SaveKey::TaskComplete(refTask->TaskId), true);
    Send::SendMsg(SendType::TaskComplete, {refTask->TaskId});
}

void TaskMgr::Init() {
    taskList.clear();
    for (const auto& [id, row] : RefTask::cacheMap) taskList.push_back(std::make_unique<TaskInfo>(row));
    InitMsg();
}

void TaskMgr::Clear() {
    ClearMsg();
}

void TaskMgr::InitMsg() {
    Send::RegisterMsg(SendType::TaskValueChange, BroadcastCallBack(this, &TaskMgr::OnTaskValueChange));
}

void TaskMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::TaskValueChange, BroadcastCallBack(this, &TaskMgr::OnTaskValueChange));
}

void TaskMgr::OnTaskValueChange(const BoxedArgs& objs) {
    TaskType type = Unbox<TaskType>(objs, 0);
    int value = LocalSave::GetInt(type, SaveDefault::TaskCounter);
    for (size_t i = 0; i < taskList.size(); ++i) {
        TaskInfo& task = *taskList[i];
        // Reaching the condition is enough: with Condition 10, a jump from 8 to 12 completes the
        // task.
        if (!task.isComplete && task.refTask->TaskType == type && value >= task.refTask->Condition)
            task.CompleteTask();
    }
}
