#pragma once
// The tweens behind window animations: local position, uniform scale and group alpha, each over a
// duration on unscaled time with the default ease, reporting completion once. A handle to a
// finished or killed tween is safe to use.

#include <functional>

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace fw {
class CanvasGroup;
class Transform;
}  // namespace fw

class WindowTween {
public:
    WindowTween() = default;

    /// Tweens the local position (parent space) to `target` over `seconds` of real time.
    static WindowTween MoveLocal(fw::Transform* t, const fw::Vector3& target, float seconds,
                                 std::function<void()> onComplete);
    /// Tweens the local scale to (s, s, s) over `seconds` of real time.
    static WindowTween Scale(fw::Transform* t, float s, float seconds, std::function<void()> onComplete);
    /// Fades the group alpha to `alpha` over `seconds` of real time.
    static WindowTween Fade(fw::CanvasGroup* g, float alpha, float seconds, std::function<void()> onComplete);

    /// Calls `callback` once after `scaledSeconds` of game time (slowed and stopped by the time
    /// scale), for the tip's leave routine.
    static WindowTween DelayedCall(float scaledSeconds, std::function<void()> callback);

    /// True until the tween completed or was killed.
    bool IsActive() const;
    /// Stops the tween where it is; its completion does not run. Nothing when inactive.
    void Kill();

private:
    int id_ = 0;       // slot + 1 in the driver's table; 0 for an empty handle
    unsigned gen_ = 0;  // use of that slot
};
