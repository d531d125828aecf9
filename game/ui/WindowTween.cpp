/*
 * Runs window animations from a table of slots that one Driver service advances each frame. Each
 * static maker passes Add a function that reads the start value and one that writes the value at a
 * given progress, and gets back a slot number and a generation as its handle. Tick moves the slots
 * on and calls the completion at the end; IsActive and Kill look the slot up through the same
 * pair. A target that is destroyed on the way ends its tween without a completion call.
 */
#include "game/ui/WindowTween.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace {

// Drives the window tweens at FrameStage::Tweens on the unscaled clock. A tween made during frame
// N first advances in frame N + 1; it ends on the tick whose clock reaches its duration (within a
// small tolerance, so sixty frames of 1/60 s end a 1 s tween).
class Driver : public fw::EngineService {
public:
    // Slots are reused, and gen tells one use from the next, so an old handle cannot reach a newer
    // tween.
    struct Slot {
        unsigned gen = 1;
        bool alive = false;
        long createdFrame = 0;
        double elapsed = 0, duration = 0;
        std::function<bool()> begin;           // reads the start value; false when the target is gone
        std::function<bool(float)> apply;      // writes the value at eased progress p
        std::function<void()> onComplete;
        bool begun = false;
        bool unscaled = true;
    };

    explicit Driver(fw::Engine& e) : engine_(e) {
        hook_ = e.AddHook(fw::FrameStage::Tweens, [this] { Tick(); });
    }
    ~Driver() override { engine_.RemoveHook(hook_); }

    static Driver& Get() { return fw::Engine::Current().Service<Driver>(); }

    std::pair<int, unsigned> Add(float seconds, std::function<bool()> begin, std::function<bool(float)> apply,
                                 std::function<void()> done, bool unscaled = true) {
        // Takes the first idle slot, but while Tick is running it appends instead, so a callback
        // that starts a tween cannot overwrite the slot whose functions are being run. With three
        // slots, such a tween gets index 3 and id 4.
        size_t i = 0;
        while (i < slots_.size() && (slots_[i]->alive || busy_)) ++i;
        if (i == slots_.size()) slots_.push_back(std::make_unique<Slot>());
        Slot& s = *slots_[i];
        ++s.gen;
        s.alive = true;
        s.begun = false;
        s.createdFrame = engine_.time().frameCount();
        s.elapsed = 0;
        // Negative, NaN and infinite durations become 0, which finishes on the tween's first tick.
        s.duration = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
        s.begin = std::move(begin);
        s.apply = std::move(apply);
        s.onComplete = std::move(done);
        s.unscaled = unscaled;
        return {static_cast<int>(i) + 1, s.gen};
    }
    // Ids are index + 1, so the 0 of an empty handle is rejected here along with finished, killed
    // and reused slots.
    Slot* Find(int id, unsigned gen) {
        if (id <= 0 || static_cast<size_t>(id) > slots_.size()) return nullptr;
        Slot* s = slots_[static_cast<size_t>(id) - 1].get();
        return s->alive && s->gen == gen ? s : nullptr;
    }

private:
    void Tick() {
        ++busy_;
        float unscaledDt = engine_.time().unscaledDeltaTime();
        float scaledDt = engine_.time().deltaTime();
        // The count is fixed before the loop, so slots appended by callbacks wait for a later
        // tick. Slots are held by pointer, which keeps the reference s valid when the table grows.
        size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            Slot& s = *slots_[i];
            if (!s.alive || s.createdFrame >= engine_.time().frameCount()) continue;
            unsigned gen = s.gen;
            if (!s.begun) {
                s.begun = true;
                // The start value is read on the first tick, not at creation, so changes made to
                // the target in between are respected.
                if (!s.begin()) {
                    s.alive = false;
                    continue;
                }
            }
            s.elapsed += s.unscaled ? unscaledDt : scaledDt;
            // For 0.3 s the tolerance is about 0.0000103 s. A duration of 0 is done at once, and
            // the next line then avoids dividing by it.
            bool done = s.elapsed >= s.duration - (1e-5 + s.duration * 1e-6);
            float t = done || s.duration <= 0 ? 1.0f : static_cast<float>(s.elapsed / s.duration);
            // Fast at first and slow at the end: halfway through the time, t = 0.5 gives 0.75 of
            // the way.
            float eased = 1 - (1 - t) * (1 - t);  // the library default: quadratic ease-out
            if (!s.apply(done ? 1.0f : eased)) {
                s.alive = false;
                continue;
            }
            // Checked again because applying the value may have killed the tween.
            if (done && s.alive && s.gen == gen) {
                // Marked dead before the callback runs, so the handle already reads as inactive
                // inside it.
                s.alive = false;
                auto cb = std::move(s.onComplete);
                if (cb) cb();
            }
        }
        --busy_;
    }

    fw::Engine& engine_;
    int hook_ = 0;
    int busy_ = 0;
    std::vector<std::unique_ptr<Slot>> slots_;
};


}  // namespace

bool WindowTween::IsActive() const {
    fw::Engine* e = fw::Engine::TryCurrent();
    // FindService only looks for the driver, so asking about an empty handle does not create one.
    Driver* d = e ? e->FindService<Driver>() : nullptr;
    return d && d->Find(id_, gen_);
}

void WindowTween::Kill() {
    fw::Engine* e = fw::Engine::TryCurrent();
    Driver* d = e ? e->FindService<Driver>() : nullptr;
    if (!d) return;
    // Only the flag changes; the stored functions and what they captured stay in the slot until it
    // is reused.
    if (Driver::Slot* s = d->Find(id_, gen_)) s->alive = false;
}

WindowTween WindowTween::MoveLocal(fw::Transform* t, const fw::Vector3& target, float seconds,
                                   std::function<void()> onComplete) {
    WindowTween w;
    // A null target gives an empty handle, and onComplete is not called; Scale and Fade do the
    // same.
    if (!t) return w;
    fw::Handle<fw::SceneObject> obj(t->gameObject());
    // Shared because one function stores the start value and another reads it on later ticks.
    auto from = std::make_shared<fw::Vector3>();
    auto id = Driver::Get().Add(
        seconds,
        [obj, from] {
            if (!obj) return false;
            *from = obj->transform()->localPosition();
            return true;
        },
        [obj, from, target](float p) {
            if (!obj) return false;
            // At the end the target itself is written, free of rounding. Before that, moving x
            // from 100 to 0 at p = 0.75 gives 25.
            obj->transform()->SetLocalPosition(p >= 1 ? target : *from + (target - *from) * p);
            return true;
        },
        std::move(onComplete));
    w.id_ = id.first;
    w.gen_ = id.second;
    return w;
}

WindowTween WindowTween::Scale(fw::Transform* t, float s, float seconds, std::function<void()> onComplete) {
    WindowTween w;
    if (!t) return w;
    fw::Handle<fw::SceneObject> obj(t->gameObject());
    auto from = std::make_shared<fw::Vector3>();
    fw::Vector3 target{s, s, s};
    auto id = Driver::Get().Add(
        seconds,
        [obj, from] {
            if (!obj) return false;
            *from = obj->transform()->localScale();
            return true;
        },
        [obj, from, target](float p) {
            if (!obj) return false;
            obj->transform()->SetLocalScale(p >= 1 ? target : *from + (target - *from) * p);
            return true;
        },
        std::move(onComplete));
    w.id_ = id.first;
    w.gen_ = id.second;
    return w;
}

WindowTween WindowTween::Fade(fw::CanvasGroup* g, float alpha, float seconds, std::function<void()> onComplete) {
    WindowTween w;
    if (!g) return w;
    // Watches the component itself, so the fade also ends if only the group is removed from its
    // object.
    fw::Handle<fw::Component> comp(static_cast<fw::Component*>(g));
    auto from = std::make_shared<float>();
    auto id = Driver::Get().Add(
        seconds,
        [comp, from] {
            auto* c = static_cast<fw::CanvasGroup*>(comp.Get());
            if (!c) return false;
            *from = c->alpha();
            return true;
        },
        [comp, from, alpha](float p) {
            auto* c = static_cast<fw::CanvasGroup*>(comp.Get());
            if (!c) return false;
            c->SetAlpha(p >= 1 ? alpha : *from + (alpha - *from) * p);
            return true;
        },
        std::move(onComplete));
    w.id_ = id.first;
    w.gen_ = id.second;
    return w;
}

WindowTween WindowTween::DelayedCall(float scaledSeconds, std::function<void()> callback) {
    WindowTween w;
    // Has no value to animate; the slot serves as a timer on scaled time. At time scale 0 a
    // positive delay does not advance.
    auto id = Driver::Get().Add(
        scaledSeconds, [] { return true; }, [](float) { return true; }, std::move(callback), false);
    w.id_ = id.first;
    w.gen_ = id.second;
    return w;
}
