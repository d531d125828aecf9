// ToolMgr: one-shot timers, value count-ups and scale pops on the engine's tween manager.
//
// None of these hands out a handle: a timer started before a level restart still fires after
// it. Count-ups write through handles, so a text or image destroyed meanwhile is skipped and the
// completion action still runs.
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/CoDelegator.h"
#include "game/util/ToolMgr.h"

namespace {

// A tween's completion action, run only when it is not empty.
std::function<void()> OrNothing(std::function<void()> action) {
    return [action = std::move(action)] {
        if (action) action();
    };
}

bool CheckTransform(fw::Transform* transform, const char* what) {
    if (transform) return true;
    fw::Log::Error(std::string("ToolMgr.") + what + ": no transform");
    return false;
}

}  // namespace

fw::TweenHandle ToolMgr::CountUp(float start, float target, float time, std::function<void(float)> write,
                                 std::function<void()> action) {
    // Flash with one flash is a straight ramp; the manager writes exactly `target` on the last tick.
    return fw::TweenManager::Current()
        .Value(start, target, time, std::move(write))
        .SetEase(fw::Ease::Flash, 1)
        .OnComplete(OrNothing(std::move(action)));
}

void ToolMgr::Timer(float time, std::function<void()> action) {
    CountUp(0, 1, time, nullptr, std::move(action));
}

void ToolMgr::Timer_Text(float start, float target, float time, fw::Text* text,
                         std::function<void()> action) {
    fw::Handle<fw::Text> h(text);
    CountUp(
        start, target, time,
        [h](float v) {
            if (fw::Text* t = h.Get()) t->SetText(GetTimeDesc(v, true));
        },
        std::move(action));
}

void ToolMgr::Timer_Count(float start, float target, float time, fw::Text* text,
                          std::function<void()> action) {
    fw::Handle<fw::Text> h(text);
    CountUp(
        start, target, time,
        [h](float v) {
            if (fw::Text* t = h.Get()) t->SetText(CountText(v));
        },
        std::move(action));
}

void ToolMgr::Timer_Image(float start, float target, float time, fw::Image* image,
                          std::function<void()> action) {
    fw::Handle<fw::Image> h(image);
    CountUp(
        start, target, time,
        [h](float v) {
            if (fw::Image* i = h.Get()) i->SetFillAmount(v);
        },
        std::move(action));
}

std::string ToolMgr::CountText(float value) {
    // Truncation toward zero, as the reward count-up shows whole coins.
    if (!std::isfinite(value)) return "0";
    return std::to_string(static_cast<long long>(value));
}

void ToolMgr::DelayCallBack(std::function<void()> action, float delayTime) {
    CoDelegator* host = CoDelegator::Instance();
    if (!host) {
        fw::Log::Error("ToolMgr.DelayCallBack: no routine host (no engine)");
        return;
    }
    host->StartDelay(delayTime, std::move(action));
}

void ToolMgr::SpringAppear(fw::Transform* transform) {
    if (!CheckTransform(transform, "SpringAppear")) return;
    transform->gameObject()->SetActive(true);
    transform->SetLocalScale(fw::Vector3::zero());
    auto& tweens = fw::TweenManager::Current();
    tweens.Scale(transform, 1.2f, 0.4f).OnComplete([transform] {
        // The scale tween stops quietly if the object goes, so `transform` is alive here.
        fw::TweenManager::Current().Scale(transform, 1.0f, 0.3f);
    });
}

void ToolMgr::SpringDisappear(fw::Transform* transform) {
    if (!CheckTransform(transform, "SpringDisappear")) return;
    fw::TweenManager::Current().Scale(transform, 1.2f, 0.3f).OnComplete([transform] {
        fw::TweenManager::Current().Scale(transform, 0.0f, 0.4f).OnComplete([transform] {
            transform->gameObject()->SetActive(false);
        });
    });
}

void ToolMgr::Spring(fw::Transform* transform) {
    // One guard for every transform: a second pop within the first phase of another is dropped.
    if (springTween.IsPlaying()) return;
    if (!CheckTransform(transform, "Spring")) return;
    springTween = fw::TweenManager::Current().Scale(transform, 1.2f, 0.2f).OnComplete([transform] {
        fw::TweenManager::Current().Scale(transform, 1.0f, 0.2f);
    });
}

void ToolMgr::ButtonSpring(fw::Transform* transform) {
    if (!CheckTransform(transform, "ButtonSpring")) return;
    fw::TweenManager::Current().Scale(transform, 1.2f, 0.1f).OnComplete([transform] {
        fw::TweenManager::Current().Scale(transform, 1.0f, 0.1f);
    });
}

void ToolMgr::ScaleShow(fw::Transform* transform) {
    if (!CheckTransform(transform, "ScaleShow")) return;
    transform->gameObject()->SetActive(true);
    transform->SetLocalScale(fw::Vector3::zero());
    fw::TweenManager::Current().Scale(transform, 1.0f, 0.2f);
}
