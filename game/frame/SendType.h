#pragma once
// The kinds of message on the game's bus. Each kind has one fixed argument layout, given after
// the member: the C++ type each position is boxed as, in order ("none": the shared empty array).
// Game objects (views) travel as raw pointers; delivery is synchronous, so a pointer is valid for
// the whole dispatch. A listener that keeps one beyond the call must hold a handle instead.

#include <string>

enum class SendType : int {
    TimeUpdate = 1,          ///< none
    LoadingProgress = 2,     ///< [float progress]
    SignChane = 3,           ///< none
    GradeChange = 4,         ///< [int change, int new grade]
    ExpChange = 5,           ///< [int change, int current experience, int experience ceiling]
    GoldChange = 6,          ///< [int change, int new balance]
    ScoreChange = 7,         ///< [int change, int new score]
    RoleChange = 8,          ///< none
    SignDayChange = 9,       ///< [int sign-in day]
    TryUnLockItem = 10,      ///< [int shop item id]
    UnLockItemSuccess = 11,  ///< [ShopItemState of the unlocked item]
    UseItemChange = 12,      ///< [int skin item id now in use]
    TaskComplete = 13,       ///< [int task id]
    TaskValueChange = 14,    ///< [TaskType]
    LangChange = 15,         ///< none
    Restart = 16,            ///< none
    Skip = 17,               ///< none
    ClickItem = 18,          ///< [ShopItemView* clicked]
    CtrlDown = 19,           ///< [fw::Vector2 joystick direction]
    CtrlDrag = 20,           ///< [fw::Vector2 joystick direction]
    CtrlUp = 21,             ///< [fw::Vector2 joystick direction]
    ShowRate = 22,           ///< none
    AddProgress = 23,        ///< none
    PickUpItem = 24,         ///< [ItemType, KeyView* | CrateView* | CrateCloneView*]
    PickUpItemOver = 25,     ///< none
    LayDowmItem = 26,        ///< none
    OpenDoor = 27,           ///< none
    CloseDoor = 28,          ///< none
    MoveToDoor = 29,         ///< [DoorView* touched]
    ChangeTo2D = 30,         ///< [Player2DView* of the door entered]
    ChangeTo3D = 31,         ///< none
    OutToDoor = 32,          ///< [Player2DView* leaving, DoorView* to leave by]
    TryOpenDoor = 33,        ///< [ButtonView* touched]
    ShowLayDown = 34,        ///< none
    HindLayDown = 35,        ///< none
    TryPickUpCrate = 36,     ///< [ButtonView* touched]
    HindMainUI = 37,         ///< none
    GetKey = 38,             ///< none
    OutDoorRequest = 39,     ///< none
    GetCrate = 40,           ///< none
    FinishGuild = 41,        ///< none
    NextGuildStage = 42,     ///< none
    NextStage = 43,          ///< none
    SceneChange = 44,        ///< none
    ShowFlyEffect = 45,      ///< [int number of flying coins: 5 or 15]
    MoveToOffice = 46,       ///< [fw::Vector3 camera target position, world space]
    RecoverView = 47,        ///< none
    RecoverAction = 48,      ///< none
    PickUpGold = 49,         ///< [fw::Vector3 world position of the coin]
    PickUpGift = 50,         ///< [GiftView* touched]
    DoubleSpeedOff = 51,     ///< none
    DoubleSpeedOn = 52,      ///< [float duration, seconds: 30 or 120]
    AcrossAnimal = 53,       ///< [AnimalView* touched]
    DrownWater = 54,         ///< none
    CancelFollow = 55,       ///< none
    CloseDrag = 56,          ///< none
};

/// Number of kinds; values run from 1 to this, with no kind 0.
inline constexpr int kSendTypeCount = 56;

/// The member name ("CtrlDown"); "SendType(<value>)" for a value that names no member.
std::string ToString(SendType type);
