#pragma once
// The engine's tween manager: tweens of transforms and of values reached through getter and
// setter functions, sequences of them, one-shot timers and timed routines, all driven by the
// frame loop. It is an engine service: engine.Service<fw::TweenManager>() creates it on first use,
// and it then runs timers and routines at FrameStage::Timers and tweens at FrameStage::Tweens.
//
//   auto& tweens = fw::TweenManager::Current();
//   fw::TweenHandle h = tweens.Move(tr, target, 0.8f).SetEase(fw::Ease::Linear).OnComplete([] {...});
//   tweens.Value(0, 83, 1.0f, [text](float v) { ... }).SetEase(fw::Ease::Flash);
//   tweens.DelayedCall(0.5f, [] {...});
//   h.Kill();  // safe on a finished tween, too
//
// Timing. Every tween, timer and routine keeps its own clock in seconds, summed in double from
// the frame's scaled (default) or unscaled time, and counts from the frame it was created in: a
// tween created during frame N first advances in frame N + 1, so that a 1 s tween started by a
// contact completes exactly 60 frames of 1/60 s later, on the tick whose clock reaches 1 s. An end
// is reached when the clock is within a tolerance (10 us plus one millionth of the duration) of
// it, so float frame times that sum to just under the duration do not cost an extra frame. On the
// completing tick the value is written exactly as the target, then the update callback runs, then
// the completion callback, exactly once, also for a duration of 0 (next frame).
//
// Safety. Callbacks (and setters) may create, kill or complete any tween, timer or routine, this
// one included, and destroy scene objects: the manager iterates over the entries present when the
// pass began and frees killed entries only after the pass. A tween whose transform, linked object
// or linked component was destroyed stops quietly at its next update without touching it.
// Getter/setter tweens cannot know what their functions touch: link them (SetLink).

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace fw {

class Transform;
namespace detail {
class TweenTarget;
enum class TransformChannel : int;
}  // namespace detail

class TweenManager : public EngineService {
  public:
    /// Made by engine.Service<TweenManager>(): adds its FrameStage::Timers and ::Tweens hooks.
    explicit TweenManager(Engine& engine);
    /// Drops every tween, timer and routine without calling them; their handles read stale.
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The tween manager of the current engine (created on first use).
    static TweenManager& Current();

    // ---- Tweens of a transform (tied to its object). A null transform: an error line and an
    // empty handle. Durations are seconds; negative or non-finite ones: an error line, 0 used.

    /// Moves the world position (world units) from its value at the start to `worldTarget`.
    TweenHandle Move(Transform* transform, const Vector3& worldTarget, float seconds);
    /// Moves the local position (parent space) to `localTarget`.
    TweenHandle MoveLocal(Transform* transform, const Vector3& localTarget, float seconds);
    /// Scales the local scale to `target`.
    TweenHandle Scale(Transform* transform, const Vector3& target, float seconds);
    /// Scales the local scale uniformly to (s, s, s).
    TweenHandle Scale(Transform* transform, float uniform, float seconds);
    /// Scales one axis of the local scale (0 = x, 1 = y, 2 = z) to `target`, leaving the other
    /// two to whoever else drives them. An axis outside 0..2: an error line and an empty handle.
    TweenHandle ScaleAxis(Transform* transform, int axis, float target, float seconds);
    /// Shakes the local position around its value at the start and ends exactly on it. `strength`
    /// is the largest offset per axis (parent units), `vibrato` the shakes per second (at least
    /// one shake), `randomness` how far in degrees (0..180) each shake's direction may turn away
    /// from reversing the previous one, `fadeOut` shrinks the shakes linearly to nothing. The
    /// directions come from the engine's Random when the shake is created. Linear time by default.
    TweenHandle ShakePosition(Transform* transform, float seconds, const Vector3& strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);
    /// As above with the same strength on every axis.
    TweenHandle ShakePosition(Transform* transform, float seconds, float strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);

    // ---- Tweens of values through getter and setter. The getter is read once, when the tween
    // starts; the setter gets every new value. A missing getter: an error line and an empty handle.

    /// Tweens a float (group alpha, fill amount, layer weight, camera size ...) to `target`.
    TweenHandle To(std::function<float()> get, std::function<void(float)> set, float target, float seconds);
    /// Tweens a 2D vector to `target`.
    TweenHandle To(std::function<Vector2()> get, std::function<void(Vector2)> set, const Vector2& target,
                   float seconds);
    /// Tweens a 3D vector to `target`.
    TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& target,
                   float seconds);
    /// Tweens a 4D vector (a shader property) to `target`.
    TweenHandle To(std::function<Vector4()> get, std::function<void(Vector4)> set, const Vector4& target,
                   float seconds);
    /// Runs a float from `from` to `to`, handing each value to `onValue` (may be empty: a tween
    /// that only drives its OnUpdate/OnComplete callbacks).
    TweenHandle Value(float from, float to, float seconds, std::function<void(float)> onValue);

    /// An empty sequence to Append/Join steps to (see SequenceHandle). Linear time.
    SequenceHandle Sequence();

    // ---- One-shot timers (FrameStage::Timers).

    /// Calls `callback` once, `seconds` of game time (or real time with `unscaled`) from now; a
    /// delay of 0 fires in the next frame. Negative or non-finite delays: an error line, 0 used.
    TimerHandle DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false);

    // ---- Timed routines (FrameStage::Timers), the host of the game's waiting routines.
    // `step` is called at once, then again each time the number of seconds it returned has
    // passed (0: next frame); a negative (or NaN) return ends the routine.

    /// Starts a routine that runs until it ends or is stopped.
    RoutineHandle StartRoutine(std::function<float()> step, bool unscaled = false);
    /// Starts a routine that also stops when `owner` is destroyed (checked before every call).
    /// An owner that is already destroyed: nothing starts, an empty handle.
    RoutineHandle StartRoutine(std::function<float()> step, const Handle<Component>& owner,
                               bool unscaled = false);
    /// As above with a scene object as owner.
    RoutineHandle StartRoutine(std::function<float()> step, const Handle<SceneObject>& owner,
                               bool unscaled = false);

    // ---- Engine and tests.

    /// Kills every tween and sequence; no completion runs.
    void KillAllTweens();
    /// Kills every pending timer; no callback runs.
    void KillAllTimers();
    /// Stops every routine.
    void StopAllRoutines();
    /// Tweens (sequences and their steps included) that are active.
    int activeTweenCount() const;
    /// Timers that have not fired.
    int activeTimerCount() const;
    /// Routines that are running.
    int runningRoutineCount() const;

    /// The manager's tables; opaque outside the module (defined in TweenManager_local.h).
    struct State;

  private:
    friend class TweenHandle;
    friend class SequenceHandle;
    friend class TimerHandle;
    friend class RoutineHandle;

    /// The live manager with this serial; null when it is gone.
    static TweenManager* FromId(const TweenId& id);
    /// The tables of the live manager of `id`; null when it is gone.
    static State* StateOf(const TweenId& id);

    /// Lists a new tween of `target` (non-null) after checking its duration.
    TweenHandle Start(std::unique_ptr<detail::TweenTarget> target, float seconds, const char* what);
    TweenHandle StartTransform(Transform* transform, detail::TransformChannel channel, const Vector3& target,
                               int axis, float seconds, const char* what);
    RoutineHandle StartRoutineImpl(std::function<float()> step, bool unscaled,
                                   const Handle<SceneObject>* object, const Handle<Component>* component);
    void UpdateTimers();
    void UpdateRoutines();
    void UpdateTweens();

    Engine& engine_;
    uint32_t serial_;  // tells this manager's handles from those of earlier managers
    int timersHook_ = 0;
    int tweensHook_ = 0;
    std::unique_ptr<State> s_;  // tables of tweens, timers and routines
};

}  // namespace fw
