/*
 * Carries out the calls made on handles: a method finds the manager's state from the id, checks
 * that the slot still holds the same entry, and then reads or changes it. Setters just write
 * fields, which the manager reads when it next drives the tween. Kill, Rewind, Pause and Play skip
 * a tween that has a parent, because its sequence controls it. The sequence calls end in
 * State::AddStep or State::AddStepCall, which lay out the timeline.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManager_local.h"

namespace fw {

// Every call resolves the manager from the id first: a handle whose manager is gone, or whose
// tween has ended, finds nothing and does nothing.

namespace {
using State = TweenManager::State;

// Corrects the caller's value in place, so callers can use it without looking at the result. NaN
// and infinity fail the first test, -0.5 the second.
bool ValidSeconds(float& seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return true;
    Log::ErrorF("{}: {} is not a number of seconds; 0 used", what, seconds);
    seconds = 0;
    return false;
}
}  // namespace

bool TweenHandle::IsActive() const {
    State* state = TweenManager::StateOf(id_);
    return state && state->Find(id_);
}

bool TweenHandle::IsPlaying() const {
    State* state = TweenManager::StateOf(id_);
    return state && state->Find(id_) && state->IsPlaying(id_.slot);
}

// With `complete` the work goes through Drive and so runs callbacks; without it, EndTween just
// marks the tween and any steps it has as ended.
void TweenHandle::Kill(bool complete) const {
    State* state = TweenManager::StateOf(id_);
    State::Tween* tween = state ? state->Find(id_) : nullptr;
    if (!tween || tween->parent != State::kNone) return;
    // Ending a tween queues its slot for ReleaseEnded, which must not reset the slot while the
    // call below still refers to it.
    State::Busy busy(*state);
    if (complete)
        state->Complete(id_.slot);
    else
        state->EndTween(id_.slot);
}

void TweenHandle::Rewind() const {
    State* state = TweenManager::StateOf(id_);
    State::Tween* tween = state ? state->Find(id_) : nullptr;
    if (!tween || tween->parent != State::kNone) return;
    // Rewinding writes start values, and a setter called for that may end this very tween, so the
    // slot has to stay unreleased until Rewind returns.
    State::Busy busy(*state);
    state->Rewind(id_.slot);
}

void TweenHandle::Pause() const {
    State* state = TweenManager::StateOf(id_);
    State::Tween* tween = state ? state->Find(id_) : nullptr;
    // UpdateTweens stops adding time to a paused tween, but still ends it when its target or link
    // is gone.
    if (tween && tween->parent == State::kNone) tween->paused = true;
}

void TweenHandle::Play() const {
    State* state = TweenManager::StateOf(id_);
    State::Tween* tween = state ? state->Find(id_) : nullptr;
    if (tween && tween->parent == State::kNone) tween->paused = false;
}

double TweenHandle::Elapsed() const {
    State* state = TweenManager::StateOf(id_);
    State::Tween* tween = state ? state->Find(id_) : nullptr;
    // For a step this is the time its sequence last passed down, counted from the start of the
    // step.
    return tween ? tween->elapsed : 0.0;
}

double TweenHandle::Duration() const {
    State* state = TweenManager::StateOf(id_);
    State::Tween* tween = state ? state->Find(id_) : nullptr;
    return tween ? tween->duration : 0.0;
}

TweenHandle TweenHandle::SetEase(Ease ease, int flashes) const {
    State* state = TweenManager::StateOf(id_);
    if (State::Tween* tween = state ? state->Find(id_) : nullptr) {
        tween->ease = ease;
        tween->flashes = flashes < 1 ? 1 : flashes;
    }
    return *this;
}

// The choice of clock counts for a tween without a parent; a step takes its time from its
// sequence.
TweenHandle TweenHandle::SetUnscaledTime(bool unscaled) const {
    State* state = TweenManager::StateOf(id_);
    if (State::Tween* tween = state ? state->Find(id_) : nullptr) tween->unscaled = unscaled;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    State* state = TweenManager::StateOf(id_);
    if (State::Tween* tween = state ? state->Find(id_) : nullptr) {
        ValidSeconds(seconds, "SetDelay");
        // AddStep works out the sequence's length from the delay at that moment, so set it before
        // the tween is appended or joined.
        tween->delay = seconds;
    }
    return *this;
}

TweenHandle TweenHandle::SetLink(const Handle<SceneObject>& object) const {
    State* state = TweenManager::StateOf(id_);
    State::Tween* tween = state ? state->Find(id_) : nullptr;
    // An empty handle links to nothing; a handle whose object is already destroyed links to a
    // dead object, and the tween stops at its first update.
    if (tween && object != Handle<SceneObject>()) {
        // The flag tells a destroyed object from no link at all, as both handles yield null. An
        // empty handle leaves an earlier link in place.
        tween->linkedObject = true;
        tween->linkObject = object;
    }
    return *this;
}

TweenHandle TweenHandle::SetLink(const Handle<Component>& component) const {
    State* state = TweenManager::StateOf(id_);
    State::Tween* tween = state ? state->Find(id_) : nullptr;
    // Stored apart from the object link: a tween may have both, and then it runs only while both
    // are alive.
    if (tween && component != Handle<Component>()) {
        tween->linkedComponent = true;
        tween->linkComponent = component;
    }
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    State* state = TweenManager::StateOf(id_);
    // The shared pointer lets Call keep the function alive while it runs, even if it replaces
    // itself here. An empty function clears the earlier callback.
    if (State::Tween* tween = state ? state->Find(id_) : nullptr)
        tween->onUpdate =
            callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    State* state = TweenManager::StateOf(id_);
    // On the final tick Drive copies this pointer before it calls onUpdate, so a completion
    // callback set from that last onUpdate comes too late.
    if (State::Tween* tween = state ? state->Find(id_) : nullptr)
        tween->onComplete =
            callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
    return *this;
}

// ---- Sequences ----------------------------------------------------------------------------------

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    if (State* state = TweenManager::StateOf(id_)) {
        // A slot and generation have meaning only in their own manager's table; a foreign id could
        // match an unrelated tween here. An empty handle is let through, and AddStep refuses it
        // with its own warning.
        if (tween.id().manager != id_.manager && tween.id().manager != 0)
            Log::Warning("Sequence: the tween belongs to another manager; step ignored");
        else
            state->AddStep(id_, tween, false);
    }
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
    if (State* state = TweenManager::StateOf(id_)) {
        if (tween.id().manager != id_.manager && tween.id().manager != 0)
            Log::Warning("Sequence: the tween belongs to another manager; step ignored");
        else
            state->AddStep(id_, tween, true);
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (State* state = TweenManager::StateOf(id_)) {
        ValidSeconds(seconds, "AppendInterval");
        // A null call adds no step and just moves the end: with 0.5 s laid out, an interval of
        // 0.25 makes the next Append start at 0.75, while a Join would start at 0.5.
        state->AddStepCall(id_, seconds, nullptr);
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    State* state = TweenManager::StateOf(id_);
    // The call takes no time, so a tween appended next starts at the same moment, after the
    // callback in step order.
    if (state && callback)
        state->AddStepCall(id_, 0, std::make_shared<const std::function<void()>>(std::move(callback)));
    return *this;
}

// ---- Timers and routines ------------------------------------------------------------------------

bool TimerHandle::IsActive() const {
    State* state = TweenManager::StateOf(id_);
    // The bound is tested before the table is indexed; the generation then rejects a handle whose
    // slot now serves another timer.
    if (!state || id_.slot >= state->timers.size()) return false;
    const State::Timer& t = state->timers[id_.slot];
    return t.alive && t.generation == id_.generation;
}

void TimerHandle::Kill() const {
    // This has already proved that the manager exists and the slot is in range, so the lines below
    // do not test again.
    if (!IsActive()) return;
    State* state = TweenManager::StateOf(id_);
    State::Busy busy(*state);
    state->EndTimer(id_.slot);
}

bool RoutineHandle::IsRunning() const {
    State* state = TweenManager::StateOf(id_);
    if (!state || id_.slot >= state->routines.size()) return false;
    const State::Routine& r = state->routines[id_.slot];
    return r.alive && r.generation == id_.generation;
}

void RoutineHandle::Stop() const {
    // After this test the state pointer cannot be null. The guard below keeps the slot from being
    // released while EndRoutine works on it.
    if (!IsRunning()) return;
    State* state = TweenManager::StateOf(id_);
    State::Busy busy(*state);
    state->EndRoutine(id_.slot);
}

}  // namespace fw
