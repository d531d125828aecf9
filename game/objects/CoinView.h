#pragma once
// CoinView: a coin lying in the level (tag "Coin" under the item root). The character's touch
// collects it at once, whatever the character is doing: the coin's spin stops, the collect effect
// "fx_coinCollect" plays where it stood, the HUD flies a coin to the counter (PickUpGold) and
// 10 to 19 coins are added to the balance; then the coin is hidden and stops listening.
//
// The coin object's content contract: a TriggerProxy with a trigger volume on the object itself,
// and a direct child "coin" with an Animator (its idle spin in the default state).
//
// A coin pays at most once per level set-up: a restart puts a collected coin back in place but
// leaves it hidden and silent; coins not yet collected stay as they are.

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TranRef.h"
#include "game/objects/ObjectView.h"
#include "game/objects/TriggerProxy.h"

class CoinView : public ObjectView {
  public:
    /// The smallest amount a coin pays, and one more than the largest (Range(10, 20)).
    static constexpr int kMinGold = 10;
    static constexpr int kMaxGold = 20;
    /// How long the collect effect stays out of the pool, seconds.
    static constexpr float kFxSeconds = 2.0f;

    /// Wraps the coin object `go` (non-null): its parent and local position now, its TriggerProxy
    /// and the Animator of its child "coin" (missing ones are error lines), and subscribes to the
    /// contact starts.
    explicit CoinView(fw::SceneObject* go);
    /// Removes every contact subscription this view made.
    ~CoinView() override;

    fw::Handle<fw::SceneObject> go;     // the coin object
    fw::TranRef Tran;                   // its transform
    fw::Handle<TriggerProxy> trigger;   // its contact component
    fw::Vector3 originalPos;            // local position when the view was made
    fw::TranRef originalParent;         // parent when the view was made
    fw::Handle<fw::Animator> animator;  // on the child "coin"

    /// Show(), the spin back to its default state and enabled.
    void SetData();
    /// Shows the coin object.
    void Show();
    /// Hides the coin object.
    void Hind();
    /// Back under originalParent at originalPos; neither shown nor subscribed again.
    void Reset();
    /// Reset(), the spin disabled, the contact subscription removed, the object hidden.
    void ClearData();
    /// A contact began: Jump() for the character (tag "Player").
    void OnEnterGOEvent(fw::SceneObject* item);
    /// Collects the coin: spin off, FxPlay(), PickUpGold [world position], the balance raised by
    /// Range(10, 20), then ClearData().
    void Jump();
    /// The pooled "fx_coinCollect" (group "Particle") played at the coin's world position and
    /// returned to the pool 2.0 s later. Missing content: the pool's error line, no effect.
    void FxPlay();

    /// The coin object (named in traces).
    fw::SceneObject* gameObject() const { return go.Get(); }
};
