#include "game/bot/BotFinger.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace {

constexpr const char* kStick = "MainWindow/Root/Joystick";
constexpr const char* kStickRing = "MainWindow/Root/Joystick/BG";
constexpr const char* kTouchArea = "MainWindow/Root/etCtrl";

// Below this change of direction a new drag is not worth sending, degrees.
constexpr float kResendDegrees = 0.5f;
// The pointer's distance from the press when the ring cannot be measured, screen pixels.
constexpr float kDefaultReach = 100;
// A refreshed drag in an unchanged direction moves the pointer this far sideways, screen pixels:
// enough for the UI to see a movement, far too little to turn the stick.
constexpr float kWiggle = 0.01f;

fw::Input& In() {
    return fw::Engine::Current().input();
}

BaseWindow* Window(const std::string& name) {
    if (!WindowMgr::HasInstance()) return nullptr;
    const auto& all = WindowMgr::Instance().allList;
    auto it = all.find(name);
    return it == all.end() ? nullptr : it->second.Get();
}

}  // namespace

bool BotFinger::WindowOpen(const std::string& name) {
    BaseWindow* w = Window(name);
    return w && w->hasOpen && w->gameObject()->activeInHierarchy();
}

fw::SceneObject* BotFinger::FindControl(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return nullptr;
    BaseWindow* w = Window(path.substr(0, slash));
    if (!w) return nullptr;
    fw::Transform* t = w->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

fw::Vector2 BotFinger::CenterOf(fw::SceneObject* o) {
    // Under the UI root, world positions are screen pixels from the bottom left.
    fw::Vector3 c = o->transform()->position();
    if (auto* rt = o->GetComponent<fw::RectTransform>()) c = rt->worldCenter();
    return {c.x, c.y};
}

bool BotFinger::HitsOnly(fw::SceneObject* o, const fw::Vector2& screenPos) {
    fw::SceneObject* hit = fw::UISystem::Current().Raycast(screenPos);
    return hit && hit->transform()->IsChildOf(o->transform());
}

bool BotFinger::Tappable(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos || !WindowOpen(path.substr(0, slash))) return false;
    // While the window grows, slides or fades in, its controls are not yet where they will be.
    if (Window(path.substr(0, slash))->tweener.IsActive()) return false;
    fw::SceneObject* o = FindControl(path);
    if (!o || !o->activeInHierarchy()) return false;
    if (auto* b = o->GetComponent<fw::Button>(); b && !b->IsInteractable()) return false;
    return HitsOnly(o, CenterOf(o));
}

float BotFinger::Reach() {
    fw::SceneObject* ring = FindControl(kStickRing);
    auto* rt = ring ? ring->GetComponent<fw::RectTransform>() : nullptr;
    fw::UIRoot* root = fw::UISystem::Current().root();
    const float r = rt ? rt->size().x * 0.5f * (root ? root->scaleFactor() : 1.0f) : 0;
    return r > 1 ? r : kDefaultReach;
}

void BotFinger::Update() {
    settling_ = false;
    if (!releaseDue_) return;
    releaseDue_ = false;
    // What the tap does (a window closing, a panel opening) happens when the UI takes the
    // release in the next frame; until then the screen still shows what was tapped.
    settling_ = true;
    In().QueueSyntheticPointer(fw::PointerEvent::Kind::Up, pointerPos_);
}

bool BotFinger::Steer(const fw::Vector2& stickDir, bool refresh) {
    if (releaseDue_ || settling_ || stickDir.sqrMagnitude() <= 0) return false;
    const fw::Vector2 dir = stickDir.normalized();
    if (!steering_) {
        fw::SceneObject* stick = FindControl(kStick);
        fw::SceneObject* area = FindControl(kTouchArea);
        if (!stick || !area || !WindowOpen("MainWindow") || !area->activeInHierarchy()) return false;
        const fw::Vector3 rest = stick->transform()->position();
        const fw::Vector2 press{rest.x, rest.y};
        if (!HitsOnly(area, press)) return false;
        steering_ = true;
        pressPos_ = pointerPos_ = press;
        In().QueueSyntheticPointer(fw::PointerEvent::Kind::Down, press);
        refresh = true;
    }
    if (!refresh && fw::Vector2::Angle(dir, lastDir_) <= kResendDegrees) return true;
    fw::Vector2 target = pressPos_ + dir * Reach();
    if (target == pointerPos_) {
        wiggle_ = !wiggle_;
        target += fw::Vector2{-dir.y, dir.x} * (wiggle_ ? kWiggle : -kWiggle);
    }
    lastDir_ = dir;
    pointerPos_ = target;
    In().QueueSyntheticPointer(fw::PointerEvent::Kind::Move, target);
    return true;
}

void BotFinger::Release() {
    if (!steering_) return;
    steering_ = false;
    In().QueueSyntheticPointer(fw::PointerEvent::Kind::Up, pointerPos_);
}

bool BotFinger::StandsStill(const std::string& path, fw::SceneObject* o) {
    const long frame = fw::Engine::Current().time().frameCount();
    const fw::Vector2 centre = CenterOf(o);
    Seen& seen = seen_[path];
    if (seen.frame == frame) return seen.still;  // tried twice in one frame: the same answer
    seen.still = seen.frame == frame - 1 && seen.centre == centre;
    seen.frame = frame;
    seen.centre = centre;
    return seen.still;
}

bool BotFinger::Tap(const std::string& path) {
    if (releaseDue_ || settling_ || !Tappable(path)) return false;
    // The press reaches the UI in the next frame, at the centre found now: a control growing in
    // about its centre still takes it there, one whose centre moves (its window growing in about
    // the screen's centre, a panel sliding) would not.
    if (!StandsStill(path, FindControl(path))) return false;
    Release();
    pointerPos_ = CenterOf(FindControl(path));
    In().QueueSyntheticPointer(fw::PointerEvent::Kind::Down, pointerPos_);
    releaseDue_ = true;
    return true;
}
