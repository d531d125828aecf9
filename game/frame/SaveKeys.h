#pragma once
// Every key of the local save, with the default each owner reads it with. A key is a fixed
// string or a fixed prefix followed by a decimal id. Booleans are ints holding 1 or 0.
// The ad and analytics facade keeps keys of its own beside these.

#include <string>

namespace SaveKey {

inline constexpr const char* SCENE_ID = "SCENE_ID";        // int: level file number to build next (1 to 25)
inline constexpr const char* CURSCENE_ID = "CURSCENE_ID";  // int: level number reached (never wraps)
inline constexpr const char* Guild = "Guild";              // bool: the guide has been finished
inline constexpr const char* Gold = "Gold";                // int: coin balance
inline constexpr const char* UseItemID = "UseItemID";      // int: skin item in use
inline constexpr const char* PROGRESS = "PROGRESS";        // int: progress towards the next level skin
inline constexpr const char* CUR_MAX_LEVELSKIN = "CUR_MAX_LEVELSKIN";  // int: highest level skin reached
inline constexpr const char* UnLockItemIdPrefix = "UnLockItemId";      // bool per shop item: unlocked
inline constexpr const char* Grade = "Grade";                          // int: player grade
inline constexpr const char* LastSignedTime = "LastSignedTime";    // string: date of the last daily sign-in
inline constexpr const char* TaskCompletePrefix = "TaskComplete";  // bool per task: complete
inline constexpr const char* OpenMusic = "OpenMusic";              // bool: music on
inline constexpr const char* OpenVirate = "OpenVirate";            // bool: vibration on
inline constexpr const char* OpenSound = "OpenSound";              // bool: sound effects on

// Task counters (int) are stored under the member names of the task type.
inline constexpr const char* SignInDay = "SignInDay";
inline constexpr const char* GradeNum = "GradeNum";
inline constexpr const char* BestScore = "BestScore";
inline constexpr const char* GameTimes = "GameTimes";
inline constexpr const char* ReliveTimes = "ReliveTimes";

/// "UnLockItemId" followed by the shop item id in decimal ("UnLockItemId3").
inline std::string UnLockItemId(int itemId) {
    return UnLockItemIdPrefix + std::to_string(itemId);
}
/// "TaskComplete" followed by the task id in decimal.
inline std::string TaskComplete(int taskId) {
    return TaskCompletePrefix + std::to_string(taskId);
}

}  // namespace SaveKey

// The default each key is read with when absent. LastSignedTime's default is derived from the
// current date by its owner.
namespace SaveDefault {

inline constexpr int SCENE_ID = 1;
inline constexpr int CURSCENE_ID = 1;
inline constexpr bool Guild = false;
inline constexpr int Gold = 0;
inline constexpr int UseItemID = 1;
inline constexpr int PROGRESS = 0;
inline constexpr int CUR_MAX_LEVELSKIN = 2;
inline constexpr bool UnLockItemId = false;
inline constexpr int Grade = 1;
inline constexpr bool TaskComplete = false;
inline constexpr int TaskCounter = 0;
inline constexpr bool OpenMusic = true;
inline constexpr bool OpenVirate = true;
inline constexpr bool OpenSound = true;

}  // namespace SaveDefault
