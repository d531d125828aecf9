#pragma once
// How a shop item is unlocked; written in the shop table by member name, in any letter case.

#include "game/frame/EnumNames.h"

enum class UnLockType : int {
    None = 0,  // no price (the starting skin)
    Gold = 1,  // bought for Param coins
    Task = 2,  // unlocked when the task with id Param completes
};

template <>
struct EnumNames<UnLockType> {
    static constexpr const char* typeName = "UnLockType";
    static constexpr EnumMember<UnLockType> members[] = {
        {"None", UnLockType::None}, {"Gold", UnLockType::Gold}, {"Task", UnLockType::Task}};
};
