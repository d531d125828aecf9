#include "engine/tween/TweenHandle.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManager_local.h"

namespace fw {

// Every call resolves the manager from the id: a handle whose manager is gone finds nothing.
#define FW_FIND_TWEEN(id)                                  \
    TweenManager* m_ = TweenManager::FromId(id);           \
    TweenManager::State::Tween* t_ = m_ ? m_->s_->Find(id) : nullptr

bool TweenHandle::IsActive() const {
    FW_FIND_TWEEN(id_);
    return t_ != nullptr;
}

bool TweenHandle::IsPlaying() const {
    FW_FIND_TWEEN(id_);
    return t_ && m_->s_->IsPlaying(id_.slot);
}

void TweenHandle::Kill(bool complete) const {
    FW_FIND_TWEEN(id_);
    if (!t_ || t_->parent != TweenManager::State::kNone) return;
    TweenManager::State::Busy busy(*m_->s_);
    if (complete)
        m_->s_->Complete(id_.slot);
    else
        m_->s_->EndTween(id_.slot);
}

void TweenHandle::Rewind() const {
    FW_FIND_TWEEN(id_);
    if (!t_ || t_->parent != TweenManager::State::kNone) return;
    TweenManager::State::Busy busy(*m_->s_);
    m_->s_->Rewind(id_.slot);
}

void TweenHandle::Pause() const {
    FW_FIND_TWEEN(id_);
    if (t_ && t_->parent == TweenManager::State::kNone) t_->paused = true;
}

void TweenHandle::Play() const {
    FW_FIND_TWEEN(id_);
    if (t_ && t_->parent == TweenManager::State::kNone) t_->paused = false;
}

double TweenHandle::Elapsed() const {
    FW_FIND_TWEEN(id_);
    return t_ ? t_->elapsed : 0.0;
}

double TweenHandle::Duration() const {
    FW_FIND_TWEEN(id_);
    return t_ ? t_->duration : 0.0;
}

TweenHandle TweenHandle::SetEase(Ease ease, int flashes) const {
    FW_FIND_TWEEN(id_);
    if (t_) {
        t_->ease = ease;
        t_->flashes = flashes < 1 ? 1 : flashes;
    }
    return *this;
}

TweenHandle TweenHandle::SetUnscaledTime(bool unscaled) const {
    FW_FIND_TWEEN(id_);
    if (t_) t_->unscaled = unscaled;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    FW_FIND_TWEEN(id_);
    if (!t_) return *this;
    if (!(std::isfinite(seconds) && seconds >= 0)) {
        Log::ErrorF("SetDelay: {} is not a number of seconds; 0 used", seconds);
        seconds = 0;
    }
    t_->delay = seconds;
    return *this;
}

TweenHandle TweenHandle::SetLink(const Handle<SceneObject>& object) const {
    FW_FIND_TWEEN(id_);
    // An empty handle links to nothing; a handle whose object is already destroyed links to a
    // dead object, and the tween stops at its first update.
    if (t_ && object != Handle<SceneObject>()) {
        t_->linkedObject = true;
        t_->linkObject = object;
    }
    return *this;
}

TweenHandle TweenHandle::SetLink(const Handle<Component>& component) const {
    FW_FIND_TWEEN(id_);
    if (t_ && component != Handle<Component>()) {
        t_->linkedComponent = true;
        t_->linkComponent = component;
    }
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    FW_FIND_TWEEN(id_);
    if (t_) t_->onUpdate = callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    FW_FIND_TWEEN(id_);
    if (t_) t_->onComplete = callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
    return *this;
}

// ---- Sequences ----------------------------------------------------------------------------------

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    if (TweenManager* m = TweenManager::FromId(id_)) {
        if (tween.id().manager != id_.manager && tween.id().manager != 0)
            Log::Warning("Sequence: the tween belongs to another manager; step ignored");
        else
            m->s_->AddStep(id_, tween, false);
    }
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
    if (TweenManager* m = TweenManager::FromId(id_)) {
        if (tween.id().manager != id_.manager && tween.id().manager != 0)
            Log::Warning("Sequence: the tween belongs to another manager; step ignored");
        else
            m->s_->AddStep(id_, tween, true);
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (TweenManager* m = TweenManager::FromId(id_)) {
        if (!(std::isfinite(seconds) && seconds >= 0)) {
            Log::ErrorF("AppendInterval: {} is not a number of seconds; 0 used", seconds);
            seconds = 0;
        }
        m->s_->AddStepCall(id_, seconds, nullptr);
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    if (TweenManager* m = TweenManager::FromId(id_)) {
        if (callback)
            m->s_->AddStepCall(id_, 0, std::make_shared<const std::function<void()>>(std::move(callback)));
    }
    return *this;
}

// ---- Timers and routines ------------------------------------------------------------------------

bool TimerHandle::IsActive() const {
    TweenManager* m = TweenManager::FromId(id_);
    if (!m || id_.slot >= m->s_->timers.size()) return false;
    const auto& t = m->s_->timers[id_.slot];
    return t.alive && t.generation == id_.generation;
}

void TimerHandle::Kill() const {
    if (!IsActive()) return;
    TweenManager* m = TweenManager::FromId(id_);
    TweenManager::State::Busy busy(*m->s_);
    m->s_->EndTimer(id_.slot);
}

bool RoutineHandle::IsRunning() const {
    TweenManager* m = TweenManager::FromId(id_);
    if (!m || id_.slot >= m->s_->routines.size()) return false;
    const auto& r = m->s_->routines[id_.slot];
    return r.alive && r.generation == id_.generation;
}

void RoutineHandle::Stop() const {
    if (!IsRunning()) return;
    TweenManager* m = TweenManager::FromId(id_);
    TweenManager::State::Busy busy(*m->s_);
    m->s_->EndRoutine(id_.slot);
}

#undef FW_FIND_TWEEN

}  // namespace fw
