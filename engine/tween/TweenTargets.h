#pragma once
// Internal to the tween module: what a tween writes to. A target reads its start value when the
// tween starts and writes the blended value on every update; it reports when what it writes to
// has been destroyed, so that the manager can stop the tween without touching it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace fw {

class Random;
class SceneObject;

namespace detail {

class TweenTarget {
  public:
    virtual ~TweenTarget() = default;
    /// False once the object written to is destroyed.
    virtual bool Alive() const { return true; }
    /// Reads the start value; false when the target is gone (nothing read).
    virtual bool Begin() = 0;
    /// Writes the value at eased progress `p` (exactly the end value when p == 1, exactly the
    /// start value when p == 0); false when the target is gone (nothing written).
    virtual bool Apply(float p) = 0;
};

/// What a transform tween drives.
enum class TransformChannel : int { Position, LocalPosition, LocalScale };

/// A transform's position, local position or local scale, all axes or one (`axis` 0..2).
std::unique_ptr<TweenTarget> MakeTransformTarget(SceneObject* object, TransformChannel channel,
                                                 const Vector3& target, int axis = -1);
/// A shake of a transform's local position; offsets drawn from `random` now.
std::unique_ptr<TweenTarget> MakeShakeTarget(SceneObject* object, float seconds, const Vector3& strength,
                                             int vibrato, float randomness, bool fadeOut, Random& random);
/// Values through getter and setter; an empty getter means "start from `from`".
std::unique_ptr<TweenTarget> MakeValueTarget(std::function<float()> get, std::function<void(float)> set,
                                             float from, float to);
std::unique_ptr<TweenTarget> MakeValueTarget(std::function<Vector2()> get, std::function<void(Vector2)> set,
                                             const Vector2& to);
std::unique_ptr<TweenTarget> MakeValueTarget(std::function<Vector3()> get, std::function<void(Vector3)> set,
                                             const Vector3& to);
std::unique_ptr<TweenTarget> MakeValueTarget(std::function<Vector4()> get, std::function<void(Vector4)> set,
                                             const Vector4& to);

}  // namespace detail
}  // namespace fw
