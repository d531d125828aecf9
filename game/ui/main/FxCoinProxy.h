#pragma once
// One flying coin of the HUD's fly-in effect: a component added on demand to the pooled effect
// object "FxFly" (group "Particle"). A coin bursts from where it appeared to a point around it,
// waits there until it may be collected, flies to the coin counter and goes back to the pool.
//
// Positions are world positions of the effect object; under the UI root they are screen pixels.
// The moves run on scaled game time with the tweening library's default ease.

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/PointerEvents.h"

namespace fw {
class Image;
}

class FxCoinProxy : public fw::Component {
  public:
    fw::Image* imgCoin = nullptr;  // child "imgIcon": shows the coin sprite
    fw::Vector3 spawnPos;          // where the coin appeared
    fw::Vector3 flyPos;            // the burst point it first moves to
    fw::Vector3 targetPos;         // where it flies to (the counter's coin icon)
    fw::TweenHandle tweener;       // the running move
    bool canCollect = false;       // true while the coin waits to fly to the target

    /// Shows the sprite `iconStr` of the sprite group "UI" on "imgIcon" (a missing sprite logs and
    /// clears it), makes the coin not collectable and activates the effect object.
    void SetData(const std::string& iconStr);
    /// Places the coin at `spawnPos` with scale `size`, moves it in 0.5 s to a random point
    /// `radius` away (in the x-y plane) and then flies it to `targetPos` in 1 s.
    void Spawn(const fw::Vector3& spawnPos, const fw::Vector3& targetPos, float radius, float size);
    /// Places the coin at `spawnPos` with scale `size` and flies it to `targetPos` in 1 s at once.
    void Fly(const fw::Vector3& spawnPos, const fw::Vector3& targetPos, float size);
    /// Starts the flight to `targetPos` if the coin is waiting; nothing otherwise.
    void Collect();
    /// Collect(), for a pointer-enter binding on the effect object.
    void PointerEnter(const fw::PointerEventData& eventData);
    /// Stops the running move and gives the effect object back to the pool (deactivated).
    void ClearData();

  private:
    /// Places the coin and computes flyPos: `radius` above spawnPos turned by a random whole
    /// angle of 0 to 360 degrees about spawnPos.
    void Place(const fw::Vector3& spawn, const fw::Vector3& target, float radius, float size);
};
