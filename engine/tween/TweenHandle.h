#pragma once
// Handles to tweens, sequences, one-shot timers and routines of a TweenManager.
//
// A handle is an id that carries a generation: once its tween has finished or was killed, the
// handle reads inactive and every call on it does nothing, even after the slot has been reused
// for another tween and even after the manager (and its engine) are gone. Handles are plain
// values: copy them freely, keep them in fields, compare them.

#include <cstdint>
#include <functional>

#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"

namespace fw {

class TweenManager;

/// The id bits shared by every handle kind: which manager, which slot, which use of the slot.
struct TweenId {
    uint32_t manager = 0;     // serial of the owning manager; 0 for an empty handle
    uint32_t slot = 0;        // index in the manager's table
    uint32_t generation = 0;  // use of that slot; stale once the slot's generation moved on
    bool operator==(const TweenId& o) const {
        return manager == o.manager && slot == o.slot && generation == o.generation;
    }
    bool operator!=(const TweenId& o) const { return !(*this == o); }
};

/// A tween (or a sequence of tweens). Configure it in the statement that creates it:
///   TweenHandle h = tweens.MoveLocal(tr, {0, 1, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(f);
/// Every setter returns the handle itself so that calls chain; on a stale handle they do nothing.
class TweenHandle {
  public:
    /// An empty handle: inactive, every call a no-op.
    TweenHandle() = default;

    /// True while the tween exists: waiting for its delay, running or paused. False once it
    /// completed, was killed or lost its target, and for an empty handle.
    bool IsActive() const;
    /// True while the tween exists and is not paused (its delay counts as playing). Inside the
    /// tween's own callbacks on its final tick it already reads false.
    bool IsPlaying() const;
    /// Stops the tween at its current value; its completion callback does not run. With
    /// `complete`, it first jumps to its end value and runs its update and completion callbacks
    /// (a sequence completes all its remaining steps in order). No-op on a stale handle, and on
    /// a tween inside a sequence (control the sequence).
    void Kill(bool complete = false) const;
    /// Puts the tween back at its start value (a sequence: every step, last first) with its delay
    /// to run again, and pauses it; Play() resumes it. No callback runs. No-op when stale.
    void Rewind() const;
    /// Pauses the tween where it is (it keeps its value and does not advance). No-op when stale.
    void Pause() const;
    /// Resumes a paused or rewound tween. No-op when stale.
    void Play() const;
    /// Seconds of the tween's own clock since it was created, delay included; 0 when stale.
    double Elapsed() const;
    /// Length in seconds without the delay (a sequence: the end of its last step); 0 when stale.
    double Duration() const;

    /// The easing curve (default Ease::OutQuad; shakes and sequences default to Linear time).
    /// `flashes` is the number of ramps of Ease::Flash.
    TweenHandle SetEase(Ease ease, int flashes = 1) const;
    /// Runs on the unscaled clock (real time; not slowed or stopped by the time scale).
    TweenHandle SetUnscaledTime(bool unscaled = true) const;
    /// Waits `seconds` (scaled or unscaled, as the tween's clock) before starting; the start value
    /// is read when the delay ends. Negative or non-finite values: an error line, 0 used.
    TweenHandle SetDelay(float seconds) const;
    /// Ties the tween to a scene object: once the object is destroyed the tween stops quietly at
    /// its next update (no value written, no callback). Tweens of a transform are tied to its
    /// object already; tie getter/setter tweens to whatever their functions touch.
    TweenHandle SetLink(const Handle<SceneObject>& object) const;
    /// Ties the tween to a component, as SetLink(object).
    TweenHandle SetLink(const Handle<Component>& component) const;
    /// Called after every update that wrote a value, the final one included.
    TweenHandle OnUpdate(std::function<void()> callback) const;
    /// Called once when the tween reaches its end (never after Kill() without `complete`).
    TweenHandle OnComplete(std::function<void()> callback) const;

    /// Forgets the tween (the handle becomes empty; the tween runs on).
    void Reset() { id_ = {}; }
    /// The raw id (tests, logs); all zero for an empty handle.
    const TweenId& id() const { return id_; }
    /// Same tween (two handles of one ended tween stay equal).
    bool operator==(const TweenHandle& o) const { return id_ == o.id_; }
    bool operator!=(const TweenHandle& o) const { return id_ != o.id_; }

  protected:
    friend class TweenManager;
    explicit TweenHandle(TweenId id) : id_(id) {}
    TweenId id_;
};

/// A sequence: steps laid out on one timeline, driven together. Build it right after creating it:
///   SequenceHandle s = tweens.Sequence();
///   s.Append(tweens.ScaleAxis(tr, 1, 0.8f, 0.1f)).Join(tweens.ScaleAxis(tr, 0, 1.2f, 0.1f));
/// A tween put into a sequence stops running on its own; its start value is read when its step
/// begins; it stays active (for a rewind) until the sequence ends, and its own controls are
/// ignored. If any step's target is destroyed, the whole sequence stops quietly.
class SequenceHandle : public TweenHandle {
  public:
    SequenceHandle() = default;

    /// Adds `tween` after everything added so far. Refused with a warning line when the tween is
    /// stale, has already started, already belongs to a sequence, or is this sequence.
    SequenceHandle Append(const TweenHandle& tween) const;
    /// Adds `tween` at the start time of the step added last (runs in parallel with it).
    SequenceHandle Join(const TweenHandle& tween) const;
    /// Adds a pause of `seconds` after everything added so far.
    SequenceHandle AppendInterval(float seconds) const;
    /// Adds a call of `callback` after everything added so far (called once when reached).
    SequenceHandle AppendCallback(std::function<void()> callback) const;

  private:
    friend class TweenManager;
    explicit SequenceHandle(TweenId id) : TweenHandle(id) {}
};

/// A one-shot timer (TweenManager::DelayedCall).
class TimerHandle {
  public:
    TimerHandle() = default;
    /// True until the timer has fired or was killed.
    bool IsActive() const;
    /// Cancels the timer; its callback will not run. No-op when stale.
    void Kill() const;
    /// The raw id (tests, logs); all zero for an empty handle.
    const TweenId& id() const { return id_; }
    /// Same timer.
    bool operator==(const TimerHandle& o) const { return id_ == o.id_; }
    bool operator!=(const TimerHandle& o) const { return id_ != o.id_; }

  private:
    friend class TweenManager;
    explicit TimerHandle(TweenId id) : id_(id) {}
    TweenId id_;
};

/// A timed routine (TweenManager::StartRoutine).
class RoutineHandle {
  public:
    RoutineHandle() = default;
    /// True until the routine has finished or was stopped.
    bool IsRunning() const;
    /// Stops the routine; its step function is not called again. Safe from inside the step itself.
    void Stop() const;
    /// Forgets the routine (the handle becomes empty; the routine runs on).
    void Reset() { id_ = {}; }
    /// The raw id (tests, logs); all zero for an empty handle.
    const TweenId& id() const { return id_; }
    /// Same routine.
    bool operator==(const RoutineHandle& o) const { return id_ == o.id_; }
    bool operator!=(const RoutineHandle& o) const { return id_ != o.id_; }

  private:
    friend class TweenManager;
    explicit RoutineHandle(TweenId id) : id_(id) {}
    TweenId id_;
};

}  // namespace fw
