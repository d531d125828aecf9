#pragma once
// EndDoorView: the level's exit door (tag "DoorEnd" under the item root). The door object must
// carry a TriggerProxy and a trigger volume in the doorway, an Animator with the states
// "DoorOpen" and "DoorClose", and a direct child "fx_Confetti" with a ParticleSystem; its forward
// axis looks into the room.
//
// Opening rule, on every physics step while something stays in the doorway: once per SetData,
// when the character (tag "Player") stands in it and may open it (PlayerView::CanOpenEndDoor:
// it holds the key, has control and walks or idles), the door opens and sends OpenDoor; the
// character then walks in and sends CloseDoor, and the level manager calls CloseDoor, which opens
// the level complete window with the reward 1.0 s later.

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ObjectView.h"
#include "game/objects/TriggerProxy.h"

class EndDoorView : public ObjectView {
  public:
    /// What the exit door asks of the modules above it (game/README.md): the character's manager
    /// and the level complete window. The start-up module installs it.
    class Host {
      public:
        virtual ~Host() = default;
        /// PlayerView::CanOpenEndDoor of the character; false without one.
        virtual bool CanOpenEndDoor() = 0;
        /// Opens the level complete window with a reward of `gold` coins (EndWindow::OpenWin).
        virtual void OpenEndWindow(int gold) = 0;
    };
    /// Installs the host (kept, not owned). Without one the door never opens and its closing
    /// opens no window.
    static void SetHost(Host* host) { host_ = host; }

    static constexpr int minGold = 70;   // smallest coin reward
    static constexpr int maxGold = 100;  // largest coin reward
    /// From CloseDoor to the level complete window, seconds.
    static constexpr float kWindowDelay = 1.0f;
    /// Height of the opening's sparkles (PopFx) above the door's position, world units.
    static constexpr float kSparkleHeight = 1.2f;
    /// How far behind the doorway the character walks to, world units.
    static constexpr float kTargetDepth = 0.7f;

    /// Wraps the exit door object `go` (non-null): its TriggerProxy, Animator and
    /// "fx_Confetti" (each missing one an error line), subscribing to the contacts' StayGO.
    explicit EndDoorView(fw::SceneObject* go);
    /// Removes every contact subscription this view made.
    ~EndDoorView() override;

    fw::Handle<fw::SceneObject> go;     // the exit door object
    fw::TranRef Tran;                   // its transform
    fw::Handle<fw::Animator> animator;  // "DoorOpen", "DoorClose"
    fw::Handle<TriggerProxy> trigger;   // its contact component
    fw::Handle<fw::ParticleSystem> fx;  // "fx_Confetti"
    fw::Handle<fw::SceneObject> sign;   // optional child "keySign": shown while the door waits for the key
    bool isOpen = false;                // the door has opened for the character

    /// The door is closed again (isOpen = false; the key sign shows); the only way back to closed.
    void SetData();
    /// Does nothing: the level never releases its exit door (its destructor removes the
    /// subscription).
    void ClearData();
    /// The opening rule (see above), for the object `item` staying in the doorway.
    void OnEnterGOEvent(fw::SceneObject* item);
    /// Plays "DoorOpen" from its start, the confetti and the sparkles in the doorway (PopFx), and
    /// hides the key sign.
    void OpenDoor();
    /// Plays "DoorClose" from its start, stops the confetti, and 1.0 s later opens the level
    /// complete window with a reward drawn from 70 to 100 coins, both included (nothing when the
    /// view is gone by then).
    void CloseDoor();
    /// The point inside the doorway the character walks to: door position - 0.7 x door forward
    /// (world units); the origin when the door object is gone.
    fw::Vector3 TargetPos() const;

  private:
    static inline Host* host_ = nullptr;
};
