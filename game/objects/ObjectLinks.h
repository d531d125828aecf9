#pragma once
// What the level object views read from and ask of the rest of the game, in one place: the
// character (its transform, its crate holder, its facing, whether it may open the exit door) and
// the level end window. The character and the windows sit above this module (game/README.md), so
// the answers come from a Provider that the start-up module installs; each call has a safe answer
// while no provider, no owning manager or no character exists.

#include "engine/math/Math.h"

namespace fw {
class Transform;
}

class ObjectLinks {
  public:
    /// The answers from above: the character's manager and the window manager.
    class Provider {
      public:
        virtual ~Provider() = default;
        virtual fw::Transform* PlayerTransform() = 0;
        virtual fw::Transform* CrateHolder() = 0;
        virtual bool CanOpenEndDoor() = 0;
        virtual bool PlayerHasControl() = 0;
        virtual void OpenEndWindow(int gold) = 0;
        virtual void OpenEndFailWindow() = 0;
    };
    /// Installs the provider (kept, not owned; null removes it).
    static void Install(Provider* provider);

    /// The character's transform; null while there is no character.
    static fw::Transform* PlayerTransform();
    /// The character's crate holder "Char/Crate"; null while there is no character.
    static fw::Transform* CrateHolder();
    /// The character's forward vector (world space, unit length); zero, with an error line, while
    /// there is no character.
    static fw::Vector3 PlayerForward();
    /// PlayerView::CanOpenEndDoor of the character; false without one.
    static bool CanOpenEndDoor();
    /// The character's control flag (handleEnable); false without a character.
    static bool PlayerHasControl();

    /// Opens the level complete window "EndWindow" with a reward of `gold` coins
    /// (EndWindow.OpenWin(gold)). The reward is kept in lastEndReward and logged first:
    /// "EndDoorView: the level complete window opens with <gold> coins".
    static void OpenEndWindow(int gold);
    /// Opens the level failed window "EndFailWindow" by name (a missing class is logged), after
    /// the info line "PlayerView: the level failed window opens".
    static void OpenEndFailWindow();

    /// The reward of the last OpenEndWindow, coins; 0 before the first.
    static int lastEndReward;
};
