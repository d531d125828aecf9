// TransformHelper: random positions and angles, and the scale and hit effects.
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/util/TransformHelper.h"

namespace {

fw::Random& Rng() {
    return fw::Engine::Current().random();
}

}  // namespace

fw::Vector3 TransformHelper::GetRandomAngle(bool needY) {
    float x = Rng().Range(0.0f, 360.0f);
    float y = needY ? Rng().Range(0.0f, 360.0f) : 0.0f;
    float z = Rng().Range(0.0f, 360.0f);
    return {x, y, z};
}

// The offset on each axis is drawn separately, so min and max bound single coordinates, not the
// distance from base. With 1 and 2, x and z both land one to two units on the positive side; a
// spread around base needs a negative min, such as -2 and 2.
fw::Vector3 TransformHelper::GetRandomPos(const fw::Vector3& base, float min, float max, bool needY) {
    float x = Rng().Range(min, max);
    float y = needY ? Rng().Range(min, max) : 0.0f;
    float z = Rng().Range(min, max);
    return base + fw::Vector3{x, y, z};
}

// The bearing runs from +z towards +x: at 0 degrees the offset is (0, distance) in x and z, at 90
// it is (distance, 0). The height, when wanted, is a separate draw from the same range, so the
// point then lies further from base than distance.
fw::Vector3 TransformHelper::GetRandomCirclePos(const fw::Vector3& base, float min, float max, bool needY) {
    float distance = Rng().Range(min, max);
    float bearing = Rng().Range(0.0f, 360.0f) * fw::Mathf::Deg2Rad;
    float y = needY ? Rng().Range(min, max) : 0.0f;
    return base + fw::Vector3{std::sin(bearing) * distance, y, std::cos(bearing) * distance};
}

void TransformHelper::ShakeEffect(fw::Transform* transform, float startScale, float degree) {
    if (!transform) {
        fw::Log::Error("TransformHelper.ShakeEffect: no transform");
        return;
    }
    auto& tw = fw::TweenManager::Current();
    const fw::Ease eases[3] = {fw::Ease::OutSine, fw::Ease::InSine, fw::Ease::OutSine};
    // The two axes move against each other to squash and stretch. With startScale 1 and degree
    // 0.2, y goes 0.8, 1.2, 1 while x goes 1.2, 0.8, 1; z is left alone.
    const float ys[3] = {startScale - degree, startScale + degree, startScale};
    const float xs[3] = {startScale + degree, startScale - degree, startScale};
    fw::SequenceHandle seq = tw.Sequence();
    for (int i = 0; i < 3; ++i) {
        seq.Append(tw.ScaleAxis(transform, 1, ys[i], 0.1f).SetEase(eases[i]));
        seq.Join(tw.ScaleAxis(transform, 0, xs[i], 0.1f).SetEase(eases[i]));
    }
}

void TransformHelper::PuddingEffect(fw::Transform* transform, const fw::Vector3& o,
                                    const fw::Vector3& startScale, float d) {
    if (!transform) {
        fw::Log::Error("TransformHelper.PuddingEffect: no transform");
        return;
    }
    // Set at once, so the sequence starts from the given scale and not from whatever an earlier
    // effect left.
    transform->SetLocalScale(startScale);
    auto& tw = fw::TweenManager::Current();
    // With o at (1, 1, 1) and d = 0.2 the steps are (0.8, 1.2, 0.8), (1.1, 0.9, 1.1) and back to
    // o, the second swing being half as strong.
    const fw::Vector3 steps[3] = {{o.x - d, o.y + d, o.z - d}, {o.x + d / 2, o.y - d / 2, o.z + d / 2}, o};
    fw::SequenceHandle seq = tw.Sequence();
    for (const auto& s : steps) seq.Append(tw.Scale(transform, s, 0.15f).SetEase(fw::Ease::InSine));
}

void TransformHelper::HitShack() {
    fw::Engine& engine = fw::Engine::Current();
    engine.time().SetTimeScale(0.2f);
    // The fixed step shrinks by the same factor as the time scale (0.02 * 0.2 = 0.004), so physics
    // keeps its number of steps per real second during the slowdown.
    engine.time().SetFixedDeltaTime(0.004f);
    auto& tw = fw::TweenManager::Current();
    if (fw::Camera* cam = fw::Camera::main()) tw.ShakePosition(cam->transform(), 0.1f, 0.05f, 80, 360, true);
    tw.DelayedCall(0.03f, [] {
        // The callback runs later, when the engine may be gone, so it looks the engine up again
        // instead of capturing the reference. It writes fixed normal values, so a second hit
        // during the slowdown cannot save the slowed ones as normal.
        if (fw::Engine* e = fw::Engine::TryCurrent()) {
            e->time().SetTimeScale(1.0f);
            e->time().SetFixedDeltaTime(0.02f);
        }
    });
}
