/*
 * Implements what a tween writes to: a transform channel, a shake around a local position, or a
 * value behind a getter and setter. Begin captures the start value, and Apply then computes each
 * written value from that start and the progress, so Begin has to come before the first Apply. The
 * two scene targets look their object up through a handle on each call and return false once it is
 * gone. The Make functions at the end are the way in, since the classes are local to this file.
 */
#include "engine/tween/TweenTargets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"

namespace fw::detail {
namespace {

float Blend(float a, float b, float p) {
    return a + (b - a) * p;
}
Vector2 Blend(const Vector2& a, const Vector2& b, float p) {
    return {Blend(a.x, b.x, p), Blend(a.y, b.y, p)};
}
Vector3 Blend(const Vector3& a, const Vector3& b, float p) {
    return {Blend(a.x, b.x, p), Blend(a.y, b.y, p), Blend(a.z, b.z, p)};
}
Vector4 Blend(const Vector4& a, const Vector4& b, float p) {
    return {Blend(a.x, b.x, p), Blend(a.y, b.y, p), Blend(a.z, b.z, p), Blend(a.w, b.w, p)};
}

// Returns a reference so that the caller can assign through it. Any index other than 0 or 1
// selects z, so the "all axes" value -1 has to be filtered out first.
float& Axis(Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

template <class T>
class ValueTarget final : public TweenTarget {
  public:
    ValueTarget(std::function<T()> get, std::function<void(T)> set, T from, T to)
        : get_(std::move(get)), set_(std::move(set)), from_(from), to_(to) {}
    bool Begin() override {
        // Without a getter, from_ keeps the value given to the constructor.
        if (get_) from_ = get_();
        return true;
    }
    bool Apply(float p) override {
        // The end value is written directly because a + (b - a) * 1 can miss b by a rounding
        // error.
        if (set_) set_(p == 1.0f ? to_ : Blend(from_, to_, p));
        return true;
    }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T from_;
    T to_;
};

class TransformTarget final : public TweenTarget {
  public:
    TransformTarget(SceneObject* object, TransformChannel channel, const Vector3& to, int axis)
        : object_(object), channel_(channel), to_(to), axis_(axis) {}
    bool Alive() const override { return object_.Get() != nullptr; }
    bool Begin() override {
        SceneObject* o = object_.Get();
        if (!o) return false;
        // Read at start rather than at construction, so the tween continues from wherever the
        // object is by then.
        from_ = Read(*o->transform());
        return true;
    }
    bool Apply(float p) override {
        SceneObject* o = object_.Get();
        if (!o) return false;
        Transform& t = *o->transform();
        Vector3 v = p == 1.0f ? to_ : Blend(from_, to_, p);
        if (axis_ >= 0) {
            // One axis: the other two are left to whoever else drives them.
            Vector3 now = Read(t);
            // The other two components were read just now, not at Begin, so changes made to them
            // during the tween survive.
            Axis(now, axis_) = Axis(v, axis_);
            v = now;
        }
        Write(t, v);
        return true;
    }

  private:
    Vector3 Read(const Transform& t) const {
        switch (channel_) {
            case TransformChannel::Position:
                return t.position();
            case TransformChannel::LocalPosition:
                return t.localPosition();
            case TransformChannel::LocalScale:
                return t.localScale();
        }
        return {};
    }
    void Write(Transform& t, const Vector3& v) const {
        switch (channel_) {
            case TransformChannel::Position:
                t.SetPosition(v);
                break;
            case TransformChannel::LocalPosition:
                t.SetLocalPosition(v);
                break;
            case TransformChannel::LocalScale:
                t.SetLocalScale(v);
                break;
        }
    }

    Handle<SceneObject> object_;  // reads null once the object is destroyed
    TransformChannel channel_;
    Vector3 from_;
    Vector3 to_;
    int axis_;  // -1: all three
};

class ShakeTarget final : public TweenTarget {
  public:
    ShakeTarget(SceneObject* object, std::vector<Vector3> offsets)
        : object_(object), offsets_(std::move(offsets)) {}
    bool Alive() const override { return object_.Get() != nullptr; }
    bool Begin() override {
        SceneObject* o = object_.Get();
        if (!o) return false;
        // Each later write is this origin plus an offset. Shakes therefore do not accumulate, but
        // a local position set by other code meanwhile is overwritten.
        origin_ = o->transform()->localPosition();
        return true;
    }
    bool Apply(float p) override {
        SceneObject* o = object_.Get();
        if (!o) return false;
        // The offsets form a path that starts and ends at zero offset; p runs along it.
        Vector3 offset;
        if (p > 0 && p < 1) {
            // Maps progress onto the segments between offsets. With 7 offsets and p = 0.25, s is
            // 1.5, which is halfway between offsets 1 and 2.
            float s = p * static_cast<float>(offsets_.size() - 1);
            // For p just below 1 the product can round up to the last index; the cap keeps k + 1
            // inside the vector.
            size_t k = std::min(static_cast<size_t>(s), offsets_.size() - 2);
            offset = Blend(offsets_[k], offsets_[k + 1], s - static_cast<float>(k));
        }
        // At or beyond either end the exact origin is written, so a finished shake leaves no
        // drift.
        o->transform()->SetLocalPosition(p > 0 && p < 1 ? origin_ + offset : origin_);
        return true;
    }

  private:
    Handle<SceneObject> object_;
    std::vector<Vector3> offsets_;  // first and last are zero
    Vector3 origin_;
};

}  // namespace

std::unique_ptr<TweenTarget> MakeTransformTarget(SceneObject* object, TransformChannel channel,
                                                 const Vector3& target, int axis) {
    return std::make_unique<TransformTarget>(object, channel, target, axis);
}

std::unique_ptr<TweenTarget> MakeShakeTarget(SceneObject* object, float seconds, const Vector3& strength,
                                             int vibrato, float randomness, bool fadeOut, Random& random) {
    // Vibrato counts shakes per second: 10 over 0.5 seconds gives 5. Negative vibrato counts as 0,
    // and the outer max still leaves one shake, so there are at least three offsets and Apply has
    // a segment to blend.
    int shakes =
        std::max(1, static_cast<int>(std::lround(std::max(0, vibrato) * static_cast<double>(seconds))));
    // A non-finite randomness is replaced before the clamp, since NaN would otherwise spread into
    // every later direction.
    float spread = Mathf::Clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f);
    std::vector<Vector3> offsets;
    offsets.reserve(shakes + 2);
    offsets.push_back({});
    // First direction: anywhere. Each next one reverses the last and turns it by up to `spread`
    // degrees about each axis, so randomness 0 shakes back and forth along one line.
    Vector3 dir = Quaternion::Euler(random.Range(-180.0f, 180.0f), random.Range(-180.0f, 180.0f), 0) *
                  Vector3::forward();
    for (int k = 0; k < shakes; ++k) {
        if (k > 0)
            dir = Quaternion::Euler(random.Range(-spread, spread), random.Range(-spread, spread),
                                    random.Range(-spread, spread)) *
                  (-dir);
        // The fade is linear and starts at full strength: 5 shakes get 1, 0.8, 0.6, 0.4 and 0.2.
        // The closing zero offset completes it.
        float amplitude = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(shakes) : 1.0f;
        offsets.push_back(
            {dir.x * strength.x * amplitude, dir.y * strength.y * amplitude, dir.z * strength.z * amplitude});
    }
    // Together with the zero pushed first, this makes the path leave from and return to the origin
    // without a jump.
    offsets.push_back({});
    return std::make_unique<ShakeTarget>(object, std::move(offsets));
}

std::unique_ptr<TweenTarget> MakeValueTarget(std::function<float()> get, std::function<void(float)> set,
                                             float from, float to) {
    return std::make_unique<ValueTarget<float>>(std::move(get), std::move(set), from, to);
}
std::unique_ptr<TweenTarget> MakeValueTarget(std::function<Vector2()> get, std::function<void(Vector2)> set,
                                             const Vector2& to) {
    // The zero start is a placeholder that Begin replaces through the getter; it is the real start
    // only when the getter is empty.
    return std::make_unique<ValueTarget<Vector2>>(std::move(get), std::move(set), Vector2{}, to);
}
std::unique_ptr<TweenTarget> MakeValueTarget(std::function<Vector3()> get, std::function<void(Vector3)> set,
                                             const Vector3& to) {
    return std::make_unique<ValueTarget<Vector3>>(std::move(get), std::move(set), Vector3{}, to);
}
std::unique_ptr<TweenTarget> MakeValueTarget(std::function<Vector4()> get, std::function<void(Vector4)> set,
                                             const Vector4& to) {
    return std::make_unique<ValueTarget<Vector4>>(std::move(get), std::move(set), Vector4{}, to);
}

}  // namespace fw::detail
