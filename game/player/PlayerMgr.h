#pragma once
// PlayerMgr: the manager of the one three-dimensional character. It makes the character once at
// start-up (the pooled "Char" of group "Player", wrapped in a PlayerView that lives for the whole
// run), holds the double-speed flag, and is the only listener that turns the bus messages about
// the character into its actions. Others only read `player`.
//
// Messages heard (registered by InitMsg in this order; layouts in SendType.h):
//   CtrlDown [Vector2]  nothing         CtrlDrag [Vector2 d]  player.Move((d.x, 0, d.y))
//   CtrlUp              player.PointUp  Restart, Skip         player.ResetPos
//   PickUpItem, LayDowmItem             the carrying steps
//   UseItemChange       player.SetSkin  OpenDoor, MoveToDoor, OutToDoor   the door passages
//   TryOpenDoor, TryPickUpCrate         the button steps     RecoverAction  player.RecoverAction
//   PickUpGift          the gift offer  DoubleSpeedOn/Off     DoubleSpeed, then player.SetSpeed
//   AcrossAnimal, DrownWater            the deaths
// Every listener does nothing while there is no character or no level being played, so content
// without "Prefab/Player/Char" is an error line at start-up and the game runs on without one.

#include <memory>

#include "game/frame/BoxedArgs.h"
#include "game/frame/Singleton.h"

class PlayerView;

class PlayerMgr : public Singleton<PlayerMgr> {
  public:
    PlayerMgr();
    ~PlayerMgr() override;

    /// The character; empty until CreatePlayer, then the same view for the rest of the run.
    std::unique_ptr<PlayerView> player;
    /// Double speed: set by DoubleSpeedOn until DoubleSpeedOff; survives restarts and levels.
    bool DoubleSpeed = false;

    /// InitMsg(), then CreatePlayer().
    void Init();
    /// ClearMsg().
    void Clear();
    /// Registers the listeners listed above, in that order.
    void InitMsg();
    /// Removes them (with newly made listeners for the same methods).
    void ClearMsg();
    /// Takes "Char" of pool group "Player" under the pool root (position kept), wraps it in the
    /// PlayerView and sets it up. Missing content: an error line and no character. A second call
    /// keeps the first character (warning line).
    void CreatePlayer();
    /// The character's per-frame step; nothing without a character or a level.
    void OnUpdate();

    // ---- Listeners.
    void CtrlDown(const BoxedArgs& objs);
    void CtrlDrag(const BoxedArgs& objs);
    void CtrlUp(const BoxedArgs& objs);
    void OnRestart();
    void OnSkip();
    void OnPickUpItem(const BoxedArgs& objs);
    void OnLayDowmItem();
    void OnUseItemChange();
    void OnOpenDoor();
    void OnMoveToDoor(const BoxedArgs& objs);
    void OnOutToDoor(const BoxedArgs& objs);
    void OnTryOpenDoor(const BoxedArgs& objs);
    void OnTryPickUpCrate(const BoxedArgs& objs);
    void OnRecoverAction();
    void OnPickUpGift(const BoxedArgs& objs);
    void OnDoubleSpeedOn();
    void OnDoubleSpeedOff();
    void OnAcrossAnimal();
    void OnDrownWater();

  private:
    /// The character when it exists and a level is being played; else null.
    PlayerView* Ready() const;
    /// Part of the run trace's final state: the character's pose and flags.
    nlohmann::json TraceState() const;

    int traceProvider_ = 0;  // id of the "player" state provider
};
