// One-shot timers and timed routines of the tween manager (FrameStage::Timers).

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManager_local.h"

namespace fw {
namespace {
// The counter goes from 0xffffffff to 1, leaving out 0, so a slot that starts at generation 1
// never carries 0.
uint32_t NextGeneration(uint32_t g) {
    return g == 0xffffffffu ? 1 : g + 1;
}
}  // namespace

TimerHandle TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
    double delay = seconds;
    // Written as a negated test, so NaN and infinity are caught along with negative values: -0.5
    // is logged and becomes 0, which fires in the next frame.
    if (!(std::isfinite(seconds) && seconds >= 0)) {
        Log::ErrorF("DelayedCall: {} is not a number of seconds; 0 used", seconds);
        delay = 0;
    }
    // An empty function is stored as a null pointer. The timer still runs its full delay, and
    // UpdateTimers then ends it without a call.
    State::Callback c =
        callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
    return TimerHandle(s_->NewTimer(delay, std::move(c), unscaled));
}

RoutineHandle TweenManager::StartRoutine(std::function<float()> step, bool unscaled) {
    return StartRoutineImpl(std::move(step), unscaled, nullptr, nullptr);
}

RoutineHandle TweenManager::StartRoutine(std::function<float()> step, const Handle<Component>& owner,
                                         bool unscaled) {
    return StartRoutineImpl(std::move(step), unscaled, nullptr, &owner);
}

RoutineHandle TweenManager::StartRoutine(std::function<float()> step, const Handle<SceneObject>& owner,
                                         bool unscaled) {
    return StartRoutineImpl(std::move(step), unscaled, &owner, nullptr);
}

// The overloads pass at most one of the two owner pointers. They are read only during this call,
// since NewRoutine copies the handle into the slot. The step runs before this returns, so the
// handle handed back may already be stale.
RoutineHandle TweenManager::StartRoutineImpl(std::function<float()> step, bool unscaled,
                                             const Handle<SceneObject>* object,
                                             const Handle<Component>* component) {
    if (!step) {
        Log::Error("StartRoutine: no step function; nothing started");
        return {};
    }
    if ((object && !object->IsAlive()) || (component && !component->IsAlive())) {
        Log::Warning("StartRoutine: the owner is destroyed; nothing started");
        return {};
    }
    return RoutineHandle(s_->NewRoutine(std::move(step), unscaled, object, component));
}

void TweenManager::KillAllTimers() {
    // Ending an entry only queues its slot; the end of the outermost Busy scope releases it.
    // Called from inside a callback, this leaves the release to the enclosing scope.
    State::Busy busy(*s_);
    for (uint32_t i = 0; i < s_->timers.size(); ++i) s_->EndTimer(i);
}

void TweenManager::StopAllRoutines() {
    State::Busy busy(*s_);
    for (uint32_t i = 0; i < s_->routines.size(); ++i) s_->EndRoutine(i);
}

int TweenManager::activeTimerCount() const {
    // Ended slots stay in the deque for reuse, so its size would count too many.
    return static_cast<int>(
        std::count_if(s_->timers.begin(), s_->timers.end(), [](const State::Timer& t) { return t.alive; }));
}

int TweenManager::runningRoutineCount() const {
    return static_cast<int>(std::count_if(s_->routines.begin(), s_->routines.end(),
                                          [](const State::Routine& r) { return r.alive; }));
}

void TweenManager::UpdateTimers() {
    State& s = *s_;
    State::Busy busy(s);
    const long frame = engine_.time().frameCount();
    const double scaled = engine_.time().deltaTime();
    const double unscaled = engine_.time().unscaledDeltaTime();
    // Timers created by callbacks are appended beyond this count and first looked at in a later
    // pass.
    const size_t n = s.timerOrder.size();
    for (size_t i = 0; i < n; ++i) {
        const State::Entry e = s.timerOrder[i];
        State::Timer& t = s.timers[e.slot];
        // An earlier callback in this pass may have ended this timer, and an entry killed between
        // passes may name a slot that was since reused; the generation tells the two apart.
        if (!t.alive || t.generation != e.generation || t.createdFrame == frame) continue;
        t.elapsed += t.unscaled ? unscaled : scaled;
        // For a delay of 2 s the tolerance is 0.000012 s, so the timer fires once its clock
        // reaches about 1.999988.
        if (t.elapsed + ReachTolerance(t.delay) < t.delay) continue;
        State::Callback callback = t.callback;
        s.EndTimer(e.slot);  // before the call: it fires once, whatever the callback does
        if (callback) s.Call(callback);
    }
    // Removal waits until the loop is over because erasing entries earlier would shift the indices
    // it walks.
    State::Compact(s.timerOrder, [&s](const State::Entry& e) {
        return s.timers[e.slot].alive && s.timers[e.slot].generation == e.generation;
    });
}

void TweenManager::UpdateRoutines() {
    State& s = *s_;
    State::Busy busy(s);
    const long frame = engine_.time().frameCount();
    const double scaled = engine_.time().deltaTime();
    const double unscaled = engine_.time().unscaledDeltaTime();
    const size_t n = s.routineOrder.size();
    for (size_t i = 0; i < n; ++i) {
        const State::Entry e = s.routineOrder[i];
        State::Routine& r = s.routines[e.slot];
        if (!r.alive || r.generation != e.generation) continue;
        // Checked before the clock, so a routine whose owner is gone ends at the next pass even in
        // the middle of a wait.
        if (!s.RoutineLinkAlive(r)) {
            s.EndRoutine(e.slot);
            continue;
        }
        if (r.lastCallFrame == frame) continue;
        r.elapsed += r.unscaled ? unscaled : scaled;
        if (r.elapsed + ReachTolerance(r.wait) < r.wait) continue;
        auto step = r.step;  // kept alive for the call, even if the routine stops itself
        float wait = (*step)();
        // The step may have stopped its own routine; its return value is then dropped, so that the
        // ended slot is not written to.
        if (!r.alive || r.generation != e.generation) continue;
        // NaN fails every comparison, so the negated form ends the routine for NaN as well as for
        // negative values.
        if (!(wait >= 0)) {
            s.EndRoutine(e.slot);
            continue;
        }
        r.wait = wait;
        // The overshoot is not carried over: with a wait of 0.05 and frames of 0.02 the call comes
        // at 0.06, and the next wait starts from 0 again.
        r.elapsed = 0;
        r.lastCallFrame = frame;
    }
    State::Compact(s.routineOrder, [&s](const State::Entry& e) {
        return s.routines[e.slot].alive && s.routines[e.slot].generation == e.generation;
    });
}

// ---- State: timers and routines -----------------------------------------------------------------

TweenId TweenManager::State::NewTimer(double delay, Callback callback, bool unscaled) {
    uint32_t slot;
    if (!freeTimers.empty()) {
        slot = freeTimers.back();
        freeTimers.pop_back();
    } else {
        slot = static_cast<uint32_t>(timers.size());
        timers.emplace_back();
    }
    Timer& t = timers[slot];
    // The generation must survive the reset. Timer{} would set it back to 1, and a handle from the
    // slot's first use would match the new timer.
    const uint32_t generation = t.generation;
    t = Timer{};
    t.generation = generation;
    t.alive = true;
    t.unscaled = unscaled;
    t.delay = delay;
    t.createdFrame = engine.time().frameCount();
    t.callback = std::move(callback);
    timerOrder.push_back({slot, generation});
    return {serial, slot, generation};
}

TweenId TweenManager::State::NewRoutine(std::function<float()> step, bool unscaled,
                                        const Handle<SceneObject>* object,
                                        const Handle<Component>* component) {
    uint32_t slot;
    if (!freeRoutines.empty()) {
        slot = freeRoutines.back();
        freeRoutines.pop_back();
    } else {
        slot = static_cast<uint32_t>(routines.size());
        routines.emplace_back();
    }
    Routine& r = routines[slot];
    const uint32_t generation = r.generation;
    r = Routine{};
    r.generation = generation;
    r.alive = true;
    r.unscaled = unscaled;
    // The flags record that an owner was given, so RoutineLinkAlive can tell a routine without an
    // owner from one whose owner is destroyed.
    if (object) {
        r.linkedObject = true;
        r.linkObject = *object;
    }
    if (component) {
        r.linkedComponent = true;
        r.linkComponent = *component;
    }
    r.step = std::make_shared<const std::function<float()>>(std::move(step));
    // Listed before the first call, so routines started by that call come after this one in the
    // order.
    routineOrder.push_back({slot, generation});
    const TweenId id{serial, slot, generation};

    // The first call happens now, as the routine starts; its wait counts from this frame.
    Busy busy(*this);
    auto first = r.step;
    float wait = (*first)();
    // The first call may have stopped the routine, for example through StopAllRoutines; the
    // returned id is then already stale.
    if (!r.alive || r.generation != generation) return id;
    if (!(wait >= 0)) {
        EndRoutine(slot);
        return id;
    }
    r.wait = wait;
    r.elapsed = 0;
    // Keeps UpdateRoutines from advancing or calling the routine again in the frame it started.
    r.lastCallFrame = engine.time().frameCount();
    return id;
}

// The alive test makes a second call harmless; without it the slot would be queued for release
// twice and could later be given to two timers.
void TweenManager::State::EndTimer(uint32_t slot) {
    Timer& t = timers[slot];
    if (!t.alive) return;
    t.alive = false;
    t.generation = NextGeneration(t.generation);
    releaseTimers.push_back(slot);
}

void TweenManager::State::EndRoutine(uint32_t slot) {
    Routine& r = routines[slot];
    if (!r.alive) return;
    r.alive = false;
    r.generation = NextGeneration(r.generation);
    releaseRoutines.push_back(slot);
}

// A kind of owner that was not set counts as alive.
bool TweenManager::State::RoutineLinkAlive(const Routine& r) const {
    return (!r.linkedObject || r.linkObject.Get()) && (!r.linkedComponent || r.linkComponent.Get());
}

}  // namespace fw
