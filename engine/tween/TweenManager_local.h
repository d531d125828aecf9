#pragma once
// Internal to the tween module: the tables behind TweenManager and the operations its handles use.
//
// Storage. Each kind (tweens, timers, routines) lives in a std::deque of slots, so that a slot
// never moves while a callback stored in it runs, even when that callback creates more entries.
// A slot's generation is bumped the moment its entry ends (handles read stale at once), but the
// slot's functions are destroyed and the slot reused only when no callback of this manager is
// running (`busy` is 0): a callback may kill its own tween without destroying itself mid-call.
// Callbacks are held by shared_ptr and copied before a call, so one may even replace itself.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"

namespace fw {

struct TweenManager::State {
    using Callback = std::shared_ptr<const std::function<void()>>;
    static constexpr uint32_t kNone = 0xffffffffu;

    /// One step of a sequence: a tween starting at `at`, or a call at `at`.
    struct Step {
        double at = 0;            // seconds from the sequence's start (after its delay)
        uint32_t tween = kNone;   // slot of the step's tween, or kNone for a call
        uint32_t generation = 0;  // generation of that tween
        Callback call;            // the call, for a call step
        bool done = false;        // reached (call made, tween finished or gone)
    };

    struct Tween {
        uint32_t generation = 1;
        bool alive = false;
        bool paused = false;
        bool started = false;  // delay over, start value read
        bool unscaled = false;
        bool isSequence = false;
        bool completing = false;  // Complete() runs: a nested Kill(true) must not start it again
        bool finished = false;    // a step that reached its end; kept until its sequence ends so
                                  // that a rewind can put it back
        Ease ease = kDefaultEase;
        int flashes = 1;
        double delay = 0;         // seconds before the start
        double duration = 0;      // seconds from start to end (sequence: end of its last step)
        double elapsed = 0;       // seconds of its clock since creation, delay included
        long createdFrame = 0;    // frame count at creation: the tween waits for the next frame
        uint32_t parent = kNone;  // slot of the sequence that drives it
        uint32_t parentGeneration = 0;
        bool linkedObject = false;
        bool linkedComponent = false;
        Handle<SceneObject> linkObject;
        Handle<Component> linkComponent;
        std::unique_ptr<detail::TweenTarget> target;  // null for sequences
        Callback onUpdate;
        Callback onComplete;
        std::vector<Step> steps;  // sequences
        double lastStepAt = 0;    // sequences: where the step added last starts (for Join)
    };

    struct Timer {
        uint32_t generation = 1;
        bool alive = false;
        bool unscaled = false;
        double delay = 0;
        double elapsed = 0;
        long createdFrame = 0;
        Callback callback;
    };

    struct Routine {
        uint32_t generation = 1;
        bool alive = false;
        bool unscaled = false;
        double wait = 0;         // seconds to wait since the last call
        double elapsed = 0;      // seconds since the last call
        long lastCallFrame = 0;  // the next call comes in a later frame
        bool linkedObject = false;
        bool linkedComponent = false;
        Handle<SceneObject> linkObject;
        Handle<Component> linkComponent;
        std::shared_ptr<const std::function<float()>> step;
    };

    /// A slot and the generation it had when listed (the list keeps creation order).
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    /// Outcome of driving a tween: still running, reached its end, its target was destroyed, or
    /// it was killed by one of its own callbacks or setter.
    enum class Result { Running, Done, Gone, Killed };

    /// Marks the manager busy for a scope; ended entries are freed when the outermost one ends.
    struct Busy {
        explicit Busy(State& s) : state(s) { ++state.busy; }
        ~Busy() {
            if (--state.busy == 0) state.ReleaseEnded();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        State& state;
    };

    State(Engine& e, uint32_t s) : engine(e), serial(s) {}

    Engine& engine;
    uint32_t serial;
    int busy = 0;  // > 0 while an update pass or a user callback of this manager runs

    std::deque<Tween> tweens;
    std::vector<uint32_t> freeTweens;
    std::vector<uint32_t> releaseTweens;  // ended, functions still held
    std::vector<Entry> tweenOrder;        // top-level tweens in creation order
    bool tweenOrderDirty = false;         // tweenOrder lists ended tweens or sequence steps

    std::deque<Timer> timers;
    std::vector<uint32_t> freeTimers;
    std::vector<uint32_t> releaseTimers;
    std::vector<Entry> timerOrder;

    std::deque<Routine> routines;
    std::vector<uint32_t> freeRoutines;
    std::vector<uint32_t> releaseRoutines;
    std::vector<Entry> routineOrder;

    // Tweens.
    TweenId NewTween(std::unique_ptr<detail::TweenTarget> target, double duration);
    TweenId NewTimer(double delay, Callback callback, bool unscaled);
    TweenId NewRoutine(std::function<float()> step, bool unscaled, const Handle<SceneObject>* object,
                       const Handle<Component>* component);
    /// The live tween `id` names, or null when the handle is stale or foreign.
    Tween* Find(const TweenId& id);
    bool IsAlive(uint32_t slot, uint32_t generation) const {
        return slot < tweens.size() && tweens[slot].alive && tweens[slot].generation == generation;
    }
    bool LinkAlive(const Tween& t) const;
    /// Ends the tween (and a sequence's steps) without callbacks.
    void EndTween(uint32_t slot);
    /// Brings tween `slot` to `time` seconds on its own clock, writing its value and running its
    /// callbacks; a sequence drives its steps.
    Result Drive(uint32_t slot, double time);
    Result DriveSequence(uint32_t slot, double local, bool done);
    /// Drives the tween to its end now (Kill(true)).
    void Complete(uint32_t slot);
    void Rewind(uint32_t slot);
    bool IsPlaying(uint32_t slot) const;
    void AddStep(const TweenId& sequence, const TweenHandle& tween, bool join);
    void AddStepCall(const TweenId& sequence, double interval, Callback call);

    // Timers and routines.
    void EndTimer(uint32_t slot);
    void EndRoutine(uint32_t slot);
    bool RoutineLinkAlive(const Routine& r) const;

    /// Calls a stored callback, keeping it alive for the call.
    void Call(const Callback& c);
    /// Frees ended entries if no callback is running.
    void ReleaseEnded();
    /// Drops list entries of ended or reused slots.
    static void Compact(std::vector<Entry>& order, const std::function<bool(const Entry&)>& keep);
};

/// Seconds within which a clock counts as having reached `duration` (float frame times summed
/// in double land a hair short of round durations: 50 x 0.02f is 0.99999998).
inline double ReachTolerance(double duration) {
    return 1e-5 + 1e-6 * duration;
}

}  // namespace fw
