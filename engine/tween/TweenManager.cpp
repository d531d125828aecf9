/*
 * Creates tweens and sequences, stores them in reusable slots and moves them forward once per
 * frame. The creating calls check their arguments, build a target and pass it to NewTween; the
 * Tweens hook then runs UpdateTweens, which gives each running top-level tween its new time
 * through Drive. Drive writes the eased value or hands the time to DriveSequence, which calls
 * Drive again for the steps. Callbacks may end, add or rewind tweens at almost any point, so the
 * code tests slot and generation again after calling out. Ended slots are queued and emptied in
 * ReleaseEnded, once nothing is busy.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager_local.h"

namespace fw {
namespace {

// Live managers, so that a handle finds its own manager (or learns it is gone) without holding a
// pointer that could dangle. There is one per engine, so the list is a handful at most.
std::vector<TweenManager*>& LiveManagers() {
    // Built on first use, so it is ready whenever the first manager is constructed.
    static std::vector<TweenManager*> list;
    return list;
}
// Starts at 1 because 0 marks an empty handle. A new manager takes a new number, so handles of a
// destroyed one do not match it.
uint32_t g_nextSerial = 1;

// Driving a tween to this time puts it past any delay and duration, which is how Complete and a
// finishing sequence force the end.
constexpr double kForever = std::numeric_limits<double>::infinity();

/// A duration or delay in seconds; negative or non-finite values are replaced by 0.
double CheckSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::ErrorF("{}: {} is not a number of seconds; 0 used", what, seconds);
    return 0;
}

// After the largest value the count restarts at 1, skipping 0, the generation of an empty id.
uint32_t NextGeneration(uint32_t g) {
    return g == 0xffffffffu ? 1 : g + 1;
}

}  // namespace

// ---- Manager ------------------------------------------------------------------------------------

TweenManager::TweenManager(Engine& engine)
    : engine_(engine), serial_(g_nextSerial++), s_(std::make_unique<State>(engine, serial_)) {
    LiveManagers().push_back(this);
    // Timers run before routines within this stage. Both hooks capture `this`, so the destructor
    // has to remove them.
    timersHook_ = engine_.AddHook(FrameStage::Timers, [this] {
        UpdateTimers();
        UpdateRoutines();
    });
    tweensHook_ = engine_.AddHook(FrameStage::Tweens, [this] { UpdateTweens(); });
}

TweenManager::~TweenManager() {
    // Unlisted first: handles used while the stored functions are destroyed read stale.
    auto& live = LiveManagers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    engine_.RemoveHook(timersHook_);
    engine_.RemoveHook(tweensHook_);
}

TweenManager& TweenManager::Current() {
    return Engine::Current().Service<TweenManager>();
}

TweenManager* TweenManager::FromId(const TweenId& id) {
    // Empty handles are common, so they return before the search.
    if (id.manager == 0) return nullptr;
    for (TweenManager* m : LiveManagers())
        if (m->serial_ == id.manager) return m;
    return nullptr;
}

TweenManager::State* TweenManager::StateOf(const TweenId& id) {
    TweenManager* m = FromId(id);
    return m ? m->s_.get() : nullptr;
}

TweenHandle TweenManager::Start(std::unique_ptr<detail::TweenTarget> target, float seconds,
                                const char* what) {
    // A duration of 0 is allowed: such a tween reaches its end value the first time it is driven
    // after its delay.
    double duration = CheckSeconds(seconds, what);
    return TweenHandle(s_->NewTween(std::move(target), duration));
}

TweenHandle TweenManager::StartTransform(Transform* transform, detail::TransformChannel channel,
                                         const Vector3& target, int axis, float seconds, const char* what) {
    // The empty handle returned here lets the caller's chained setters run as no-ops.
    if (!transform) {
        Log::ErrorF("{}: no transform; nothing tweened", what);
        return {};
    }
    return Start(detail::MakeTransformTarget(transform->gameObject(), channel, target, axis), seconds, what);
}

TweenHandle TweenManager::Move(Transform* transform, const Vector3& worldTarget, float seconds) {
    // Axis -1 stands for the whole vector; ScaleAxis passes 0, 1 or 2 instead.
    return StartTransform(transform, detail::TransformChannel::Position, worldTarget, -1, seconds, "Move");
}

TweenHandle TweenManager::MoveLocal(Transform* transform, const Vector3& localTarget, float seconds) {
    return StartTransform(transform, detail::TransformChannel::LocalPosition, localTarget, -1, seconds,
                          "MoveLocal");
}

TweenHandle TweenManager::Scale(Transform* transform, const Vector3& target, float seconds) {
    return StartTransform(transform, detail::TransformChannel::LocalScale, target, -1, seconds, "Scale");
}

TweenHandle TweenManager::Scale(Transform* transform, float uniform, float seconds) {
    return Scale(transform, Vector3{uniform, uniform, uniform}, seconds);
}

TweenHandle TweenManager::ScaleAxis(Transform* transform, int axis, float target, float seconds) {
    if (axis < 0 || axis > 2) {
        Log::ErrorF("ScaleAxis: axis {} is not 0, 1 or 2; nothing tweened", axis);
        return {};
    }
    // The target value fills all three components, so the right number is there whichever axis is
    // picked.
    return StartTransform(transform, detail::TransformChannel::LocalScale, Vector3{target, target, target},
                          axis, seconds, "ScaleAxis");
}

TweenHandle TweenManager::ShakePosition(Transform* transform, float seconds, const Vector3& strength,
                                        int vibrato, float randomness, bool fadeOut) {
    if (!transform) {
        Log::Error("ShakePosition: no transform; nothing tweened");
        return {};
    }
    // Checked here because both the shake target and Start need the duration. Start then sees a
    // valid number, so a bad one is logged once.
    float checked = static_cast<float>(CheckSeconds(seconds, "ShakePosition"));
    return Start(detail::MakeShakeTarget(transform->gameObject(), checked, strength, vibrato, randomness,
                                         fadeOut, engine_.random()),
                 checked, "ShakePosition")
        .SetEase(Ease::Linear);
}

TweenHandle TweenManager::ShakePosition(Transform* transform, float seconds, float strength, int vibrato,
                                        float randomness, bool fadeOut) {
    return ShakePosition(transform, seconds, Vector3{strength, strength, strength}, vibrato, randomness,
                         fadeOut);
}

TweenHandle TweenManager::To(std::function<float()> get, std::function<void(float)> set, float target,
                             float seconds) {
    // A missing getter is refused because the tween would have no start value to read; Value is
    // the call for a known start.
    if (!get) {
        Log::Error("To: no getter; nothing tweened");
        return {};
    }
    return Start(detail::MakeValueTarget(std::move(get), std::move(set), 0.0f, target), seconds, "To");
}

TweenHandle TweenManager::To(std::function<Vector2()> get, std::function<void(Vector2)> set,
                             const Vector2& target, float seconds) {
    if (!get) {
        Log::Error("To: no getter; nothing tweened");
        return {};
    }
    return Start(detail::MakeValueTarget(std::move(get), std::move(set), target), seconds, "To");
}

TweenHandle TweenManager::To(std::function<Vector3()> get, std::function<void(Vector3)> set,
                             const Vector3& target, float seconds) {
    if (!get) {
        Log::Error("To: no getter; nothing tweened");
        return {};
    }
    return Start(detail::MakeValueTarget(std::move(get), std::move(set), target), seconds, "To");
}

TweenHandle TweenManager::To(std::function<Vector4()> get, std::function<void(Vector4)> set,
                             const Vector4& target, float seconds) {
    if (!get) {
        Log::Error("To: no getter; nothing tweened");
        return {};
    }
    return Start(detail::MakeValueTarget(std::move(get), std::move(set), target), seconds, "To");
}

TweenHandle TweenManager::Value(float from, float to, float seconds, std::function<void(float)> onValue) {
    // With no getter, the start is the given `from`, in the argument where the float version of To
    // passes 0.
    return Start(detail::MakeValueTarget(nullptr, std::move(onValue), from, to), seconds, "Value");
}

SequenceHandle TweenManager::Sequence() {
    // A sequence is a tween without a target and with length 0; AddStep and AddStepCall extend the
    // length. Drive tests isSequence before it touches the target.
    TweenId id = s_->NewTween(nullptr, 0);
    State::Tween& t = s_->tweens[id.slot];
    t.isSequence = true;
    t.ease = Ease::Linear;
    return SequenceHandle(id);
}

void TweenManager::KillAllTweens() {
    State::Busy busy(*s_);
    // Free slots are visited too, but EndTween ignores them, as it does steps already ended with
    // their sequence. No callbacks run.
    for (uint32_t i = 0; i < s_->tweens.size(); ++i) s_->EndTween(i);
}

// Steps count as well as their sequence: a sequence of two tweens adds 3 until it ends.
int TweenManager::activeTweenCount() const {
    return static_cast<int>(
        std::count_if(s_->tweens.begin(), s_->tweens.end(), [](const State::Tween& t) { return t.alive; }));
}

void TweenManager::UpdateTweens() {
    State& s = *s_;
    State::Busy busy(s);
    const long frame = engine_.time().frameCount();
    const double scaled = engine_.time().deltaTime();
    const double unscaled = engine_.time().unscaledDeltaTime();
    // Tweens created by this pass's callbacks are appended past `n` and wait for the next frame.
    const size_t n = s.tweenOrder.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied, because a callback that creates a tween appends to this vector and may move its
        // storage.
        const State::Entry e = s.tweenOrder[i];
        if (!s.IsAlive(e.slot, e.generation)) continue;
        State::Tween& t = s.tweens[e.slot];
        // Steps get their time from their sequence; driving them here too would advance them
        // twice. A tween made earlier in this frame waits, so that it does not receive a delta
        // from before it existed.
        if (t.parent != State::kNone || t.createdFrame == frame) continue;
        if (t.paused) {
            // Without this test a paused tween would stay active for good after its object was
            // destroyed.
            if (!s.LinkAlive(t) || (t.target && !t.target->Alive())) s.EndTween(e.slot);
            continue;
        }
        s.Drive(e.slot, t.elapsed + (t.unscaled ? unscaled : scaled));
    }
    // Compacting waits until the loop is over, since removing entries inside it would shift the
    // indices. Besides ended tweens it drops those that have become steps.
    if (s.tweenOrderDirty) {
        s.tweenOrderDirty = false;
        State::Compact(s.tweenOrder, [&s](const State::Entry& e) {
            return s.IsAlive(e.slot, e.generation) && s.tweens[e.slot].parent == State::kNone;
        });
    }
}

// ---- State: tweens ------------------------------------------------------------------------------

TweenId TweenManager::State::NewTween(std::unique_ptr<detail::TweenTarget> target, double duration) {
    uint32_t slot;
    if (!freeTweens.empty()) {
        slot = freeTweens.back();
        freeTweens.pop_back();
    } else {
        slot = static_cast<uint32_t>(tweens.size());
        tweens.emplace_back();
    }
    Tween& t = tweens[slot];
    const uint32_t generation = t.generation;
    // Clears everything the last tween left behind. The generation is carried over, as EndTween
    // has already advanced it and old handles must stay stale.
    t = Tween{};
    t.generation = generation;
    t.alive = true;
    t.duration = duration;
    t.target = std::move(target);
    t.createdFrame = engine.time().frameCount();
    tweenOrder.push_back({slot, generation});
    return {serial, slot, generation};
}

TweenManager::State::Tween* TweenManager::State::Find(const TweenId& id) {
    // The serial is compared first, because another manager may use the same slot and generation
    // numbers.
    if (id.manager != serial || !IsAlive(id.slot, id.generation)) return nullptr;
    return &tweens[id.slot];
}

bool TweenManager::State::LinkAlive(const Tween& t) const {
    // A link that was not set counts as alive; if both are set, losing either one ends the tween.
    return (!t.linkedObject || t.linkObject.Get()) && (!t.linkedComponent || t.linkComponent.Get());
}

void TweenManager::State::EndTween(uint32_t slot) {
    Tween& t = tweens[slot];
    if (!t.alive) return;
    // Handles go stale here, before the slot is emptied: at generation 4 the slot moves to 5, and
    // ids holding 4 no longer match. The fields stay in place until ReleaseEnded, so a caller
    // further up can still read them. Clearing `alive` first also makes a second call return at
    // once.
    t.alive = false;
    t.generation = NextGeneration(t.generation);
    releaseTweens.push_back(slot);
    tweenOrderDirty = true;
    for (const Step& step : t.steps)
        if (step.tween != kNone && IsAlive(step.tween, step.generation)) EndTween(step.tween);
}

// Sets the tween to an absolute time on its own clock, not by a delta. Gone means that a target or
// link was lost, Killed that a callback, getter or setter ended the tween; after either one the
// caller must not go on with it.
TweenManager::State::Result TweenManager::State::Drive(uint32_t slot, double time) {
    Tween& t = tweens[slot];  // deque slots never move; `t` stays valid across callbacks
    const uint32_t generation = t.generation;
    if (t.finished) return Result::Done;
    t.elapsed = time;
    // The target checks its own object in Begin/Apply; only the link needs a look here.
    if (!LinkAlive(t)) {
        EndTween(slot);
        return Result::Gone;
    }
    // With a delay of 0.5 and a duration of 1, time 0.25 gives -0.25 and the tween waits; time
    // 0.75 gives 0.25, which OutQuad turns into 0.25 * 1.75 = 0.4375.
    double local = time - t.delay;
    if (local + ReachTolerance(t.delay) < 0) return Result::Running;  // still waiting
    // A time just short of the delay passes the test above within the tolerance and counts as the
    // exact start.
    if (local < 0) local = 0;
    if (!t.started) {
        // Rewind does not clear this flag, so Begin runs once per tween and a replay uses the
        // start value read the first time.
        t.started = true;
        if (t.target && !t.target->Begin()) {
            EndTween(slot);
            return Result::Gone;
        }
        if (!IsAlive(slot, generation)) return Result::Killed;  // by its getter
    }
    bool done = local + ReachTolerance(t.duration) >= t.duration;
    if (t.isSequence) {
        Result r = DriveSequence(slot, local, done);
        if (r == Result::Gone || r == Result::Killed) return r;
        // Reaching the end time is not enough for a sequence: it is done when all its steps are.
        done = r == Result::Done;
    } else {
        // Once done, the division is skipped, which keeps out a duration of 0 and the infinite
        // time of a forced end. Passing exactly 1 lands on the curve's end value.
        float progress = done ? 1.0f : static_cast<float>(local / t.duration);
        if (!t.target->Apply(EvaluateEase(t.ease, progress, t.flashes))) {
            EndTween(slot);
            return Result::Gone;
        }
        if (!IsAlive(slot, generation)) return Result::Killed;  // by its setter
    }
    if (done) {
        // Ended before the callbacks run, so that nothing they do can complete it a second time.
        // A step of a sequence stays until the sequence ends (a rewind puts it back).
        Callback update = t.onUpdate;
        // Both pointers are taken before either call, so completion is still reported if onUpdate
        // replaces the callbacks or ends the tween.
        Callback complete = t.onComplete;
        if (t.parent == kNone)
            EndTween(slot);
        else
            t.finished = true;
        if (update) Call(update);
        if (complete) Call(complete);
        return Result::Done;
    }
    if (t.onUpdate) {
        Callback update = t.onUpdate;
        Call(update);
        if (!IsAlive(slot, generation)) return Result::Killed;
    }
    return Result::Running;
}

TweenManager::State::Result TweenManager::State::DriveSequence(uint32_t slot, double local, bool done) {
    const uint32_t generation = tweens[slot].generation;
    // By index, re-reading the list: a call may add steps (and so move the vector).
    for (size_t i = 0; i < tweens[slot].steps.size(); ++i) {
        const Step step = tweens[slot].steps[i];
        if (step.done) continue;
        // When the sequence is done its remaining steps all run, whatever their start time, in the
        // order they were added.
        if (!done && local + ReachTolerance(step.at) < step.at) continue;
        if (step.tween == kNone) {
            // Marked before the call, so that a callback which completes its own sequence does not
            // run itself again.
            tweens[slot].steps[i].done = true;
            if (step.call) Call(step.call);
        } else if (!IsAlive(step.tween, step.generation)) {
            // An ended step counts as done; otherwise it would keep the sequence running for good.
            tweens[slot].steps[i].done = true;
        } else {
            // A step placed at 0.5 gets 0.25 when the sequence is at 0.75. The infinite time also
            // carries nested sequences and delayed steps to their ends.
            Result r = Drive(step.tween, done ? kForever : local - step.at);
            if (r == Result::Gone) {
                // A step lost its target: the sequence, which animates that target, stops with it.
                if (IsAlive(slot, generation)) EndTween(slot);
                return Result::Gone;
            }
            // Killed counts as done too. The sequence is tested first because the step's callbacks
            // may have ended it.
            if (r != Result::Running && IsAlive(slot, generation)) tweens[slot].steps[i].done = true;
        }
        if (!IsAlive(slot, generation)) return Result::Killed;
    }
    if (!done) return Result::Running;
    for (const Step& step : tweens[slot].steps)
        if (!step.done) return Result::Running;
    return Result::Done;
}

void TweenManager::State::Complete(uint32_t slot) {
    Tween& t = tweens[slot];
    // A callback run by this completion may ask for it again; the flag stops that from starting a
    // second drive inside the first.
    if (t.completing) return;
    t.completing = true;
    Drive(slot, kForever);
}

void TweenManager::State::Rewind(uint32_t slot) {
    Tween& t = tweens[slot];
    const uint32_t generation = t.generation;
    if (t.isSequence) {
        // Going backwards leaves the earliest start value in place: for steps moving one value
        // from 0 to 1 and then from 1 to 2, this writes 1 and then 0.
        for (size_t i = t.steps.size(); i-- > 0;) {
            const Step step = t.steps[i];
            t.steps[i].done = false;
            if (step.tween != kNone && IsAlive(step.tween, step.generation)) Rewind(step.tween);
            if (!IsAlive(slot, generation)) return;
        }
    } else if (t.started && t.target) {
        if (!t.target->Apply(0.0f)) {
            EndTween(slot);
            return;
        }
        if (!IsAlive(slot, generation)) return;
    }
    // The delay is subtracted from the elapsed time, so setting this to 0 makes it run again.
    t.elapsed = 0;
    t.finished = false;
    if (t.parent == kNone) t.paused = true;  // steps follow their sequence
}

bool TweenManager::State::IsPlaying(uint32_t slot) const {
    const Tween& t = tweens[slot];
    if (!t.alive || t.paused) return false;
    if (t.parent == kNone) return true;
    // A step plays only if its sequence does, and for nested sequences the test climbs to the
    // outermost one.
    return IsAlive(t.parent, t.parentGeneration) && IsPlaying(t.parent);
}

void TweenManager::State::AddStep(const TweenId& sequence, const TweenHandle& tween, bool join) {
    Tween* seq = Find(sequence);
    if (!seq || !seq->isSequence) return;
    Tween* child = Find(tween.id());
    const char* refusal = nullptr;
    if (!child) {
        refusal = "the tween has finished or was killed";
    } else if (tween.id() == sequence) {
        refusal = "a sequence cannot contain itself";
    } else if (child->parent != kNone) {
        refusal = "the tween already belongs to a sequence";
    } else if (child->started || child->elapsed > 0) {
        refusal = "the tween has already started";
    } else {
        // If A contains B, appending A to B is refused here by walking up from B. Otherwise each
        // would have a parent, and UpdateTweens would drive neither.
        for (uint32_t p = seq->parent; p != kNone; p = tweens[p].parent)
            if (p == tween.id().slot) refusal = "the sequence belongs to that tween";
    }
    if (refusal) {
        Log::WarningF("Sequence: {}; step ignored", refusal);
        return;
    }
    // Appending 0.5 s to an empty sequence places it at 0; joining 0.75 s also starts at 0 and
    // moves the end to 0.75, where the next Append begins.
    const double at = join ? seq->lastStepAt : seq->duration;
    child->parent = sequence.slot;
    tweenOrderDirty = true;
    child->parentGeneration = sequence.generation;
    // Pause and Play ignore a tween with a parent, so a pause left on here could not be lifted
    // through the step's handle.
    child->paused = false;
    seq->steps.push_back({at, tween.id().slot, tween.id().generation, nullptr, false});
    seq->lastStepAt = at;
    // The maximum keeps a short joined step from pulling the end back before a longer one.
    seq->duration = std::max(seq->duration, at + child->delay + child->duration);
}

void TweenManager::State::AddStepCall(const TweenId& sequence, double interval, Callback call) {
    Tween* seq = Find(sequence);
    if (!seq || !seq->isSequence) return;
    // Set even when no step is added, so that a following Join starts together with the interval
    // or the call.
    seq->lastStepAt = seq->duration;
    if (call) seq->steps.push_back({seq->duration, kNone, 0, std::move(call), false});
    seq->duration += interval;
}

// ---- State: shared ------------------------------------------------------------------------------

void TweenManager::State::Call(const Callback& c) {
    // While the function runs, callers up the stack still refer to slots, so none may be released.
    Busy busy(*this);
    Callback keep = c;  // the slot's own pointer may be replaced or released during the call
    (*keep)();
}

void TweenManager::State::ReleaseEnded() {
    // The outermost call does the releasing, when no code on the stack is still using a slot.
    if (busy > 0) return;
    // A captured object's destructor may use handles and lead back here; the raised count makes
    // that inner call return.
    ++busy;
    // Destroying stored functions runs destructors of whatever they captured, which may end more
    // entries: loop until nothing is left.
    while (!releaseTweens.empty() || !releaseTimers.empty() || !releaseRoutines.empty()) {
        std::vector<uint32_t> ended;
        // Swapped out, so that entries ended during the loop go into a new list instead of the one
        // being walked.
        ended.swap(releaseTweens);
        for (uint32_t slot : ended) {
            // The old contents are destroyed at the end of this pass, when the slot is already
            // clean and listed as free. A destructor that creates a tween may therefore take this
            // same slot.
            Tween old = std::move(tweens[slot]);
            tweens[slot] = Tween{};
            tweens[slot].generation = old.generation;
            freeTweens.push_back(slot);
        }
        // Emptied before the next swap, which would otherwise hand these tween slots to the timer
        // list.
        ended.clear();
        ended.swap(releaseTimers);
        for (uint32_t slot : ended) {
            Timer old = std::move(timers[slot]);
            timers[slot] = Timer{};
            timers[slot].generation = old.generation;
            freeTimers.push_back(slot);
        }
        ended.clear();
        ended.swap(releaseRoutines);
        for (uint32_t slot : ended) {
            Routine old = std::move(routines[slot]);
            routines[slot] = Routine{};
            routines[slot].generation = old.generation;
            freeRoutines.push_back(slot);
        }
    }
    --busy;
}

void TweenManager::State::Compact(std::vector<Entry>& order, const std::function<bool(const Entry&)>& keep) {
    // The remaining entries keep their relative order, so tweens go on being updated in the order
    // they were created.
    order.erase(std::remove_if(order.begin(), order.end(), [&keep](const Entry& e) { return !keep(e); }),
                order.end());
}

}  // namespace fw
