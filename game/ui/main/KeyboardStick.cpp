/*
 * Turns held direction keys into one synthetic pointer that presses, moves and lifts on the touch
 * area. Update reads the keys each frame and runs a small state machine on pressing_: it presses
 * at the stick's rest point, pushes the pointer by Reach in the key direction, and lifts when the
 * direction becomes zero. SetTargets has to supply the area and stick before a press can start.
 */
#include "game/ui/main/KeyboardStick.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {

struct KeyAxis {
    const char* name;
    fw::Vector2 dir;
};
const KeyAxis kKeys[] = {
    {"up", {0, 1}},    {"w", {0, 1}},  {"down", {0, -1}}, {"s", {0, -1}},
    {"left", {-1, 0}}, {"a", {-1, 0}}, {"right", {1, 0}}, {"d", {1, 0}},
};

// Pushed this far (canvas units) when the stick has no ring to measure.
constexpr float kDefaultReach = 100;

}  // namespace

void KeyboardStick::SetTargets(fw::EventTrigger* area, fw::RectTransform* stick, fw::RectTransform* ring) {
    area_ = fw::Handle<fw::Component>(area);
    stick_ = fw::Handle<fw::Component>(stick);
    ring_ = fw::Handle<fw::Component>(ring);
}

fw::Vector2 KeyboardStick::KeyDirection() {
    const fw::Input& in = fw::Engine::Current().input();
    // Each axis counts once however many of its keys are held, so "up" with "w" is still up.
    bool up = false, down = false, left = false, right = false;
    for (const KeyAxis& k : kKeys) {
        if (!in.GetKey(k.name)) continue;
        up |= k.dir.y > 0;
        down |= k.dir.y < 0;
        left |= k.dir.x < 0;
        right |= k.dir.x > 0;
    }
    const fw::Vector2 d{float(right) - float(left), float(up) - float(down)};
    // Diagonals are scaled to length 1, so up with right gives about (0.71, 0.71) and reaches no
    // further than a single key. Left with right gives (0, 0), which is returned without
    // normalizing.
    return d.sqrMagnitude() > 0 ? d.normalized() : fw::Vector2();
}

bool KeyboardStick::RestPoint(fw::Vector2& out) const {
    auto* stick = static_cast<fw::RectTransform*>(stick_.Get());
    if (!stick) return false;
    const fw::Vector3 p = stick->transform()->position();
    out = {p.x, p.y};
    return true;
}

float KeyboardStick::Reach() const {
    // The stick reads pointer offsets against its ring radius in canvas units: an offset of one
    // radius is a full deflection whatever the window's size.
    auto* ring = static_cast<fw::RectTransform*>(ring_.Get());
    const float r = ring ? ring->size().x * 0.5f : 0;
    return r > 0 ? r : kDefaultReach;
}

bool KeyboardStick::AreaTakes(const fw::Vector2& screenPos) const {
    fw::Component* area = area_.Get();
    if (!area || !area->gameObject()->activeInHierarchy()) return false;
    // The raycast finds what really lies at the point, so a window covering the area blocks the
    // press.
    fw::SceneObject* hit = fw::UISystem::Current().Raycast(screenPos);
    return hit && hit->transform()->IsChildOf(area->transform());
}

void KeyboardStick::Update() {
    fw::Input& in = fw::Engine::Current().input();
    const fw::Vector2 dir = KeyDirection();
    if (!pressing_) {
        if (dir.sqrMagnitude() == 0 || in.GetMouseButton()) return;
        fw::Vector2 rest;
        // A refused press changes no state, so it is tried again next frame while the keys stay
        // held.
        if (!RestPoint(rest) || !AreaTakes(rest)) return;
        pressing_ = true;
        pressPos_ = pointerPos_ = rest;
        in.QueueSyntheticPointer(fw::PointerEvent::Kind::Down, rest);
    }
    if (dir.sqrMagnitude() == 0) {
        Lift();
        return;
    }
    // Measured from the press and not from the last position, so the push does not grow frame by
    // frame. With a press at (200, 300) and a reach of 100, holding right queues the press and, in
    // the same Update, a move to (300, 300).
    const fw::Vector2 target = pressPos_ + dir * Reach();
    if (target.x == pointerPos_.x && target.y == pointerPos_.y) return;
    pointerPos_ = target;
    in.QueueSyntheticPointer(fw::PointerEvent::Kind::Move, pointerPos_);
}

void KeyboardStick::OnDisable() {
    if (pressing_) Lift();
}

void KeyboardStick::Lift() {
    pressing_ = false;
    // The window can be disabled while the engine shuts down, so the lift is queued only if an
    // engine still exists.
    if (fw::Engine* e = fw::Engine::TryCurrent())
        e->input().QueueSyntheticPointer(fw::PointerEvent::Kind::Up, pointerPos_);
}
