/*
 * Lays a pooled crate down in front of the character, reports the character's touch, and finally
 * hands the object back to the pool. LayDowm turns the holder's position into a base point on the
 * ground and asks ClearStep how much of the forward step is free before moving and showing the
 * crate. ClearData ends the view's use: it unsubscribes before recycling, so the next user of the
 * object does not trigger this view.
 */
#include "game/objects/CrateCloneView.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

#include "engine/log/Log.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/Send.h"
#include "game/objects/ItemType.h"

CrateCloneView::CrateCloneView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    Tran = o->transform();
    trigger = fw::Handle<TriggerProxy>(TriggerProxy::SubscribeEnter(
        o, this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); }, "CrateCloneView",
        "the crate cannot be picked up"));
}

CrateCloneView::~CrateCloneView() {
    if (TriggerProxy* tp = trigger.Get()) tp->RemoveAll(this);
}

void CrateCloneView::OnEnterGOEvent(fw::SceneObject* item) {
    if (!item || !item->CompareTag("Player")) return;
    Send::SendMsg(SendType::PickUpItem, {ItemType::CrateClone, this});
}

void CrateCloneView::LayDowm(fw::Transform* holder, const fw::Vector3& forward) {
    fw::Transform* t = Tran.get();
    if (!t) return;
    if (!holder) {
        t->gameObject()->SetActive(true);
        fw::Log::Error("CrateCloneView: no character to lay the crate down from");
        return;
    }
    const fw::Vector3 h = holder->position();
    const fw::Vector3 base{h.x, h.y - kLayDownDrop, h.z};
    const float step = ClearStep(base, {forward.x, 0, forward.z});
    const float len = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    // Scales the horizontal part of `forward` to the free step, with a vertical `forward` giving 0
    // instead of a division by zero. A tilted (0.6, 0.8, 0) has length 0.6, so the crate lands at
    // most 0.6 ahead.
    const float k = len > 0 ? step / len : 0;
    // Placed before it is shown, so the rays above never meet this crate's own box.
    t->SetPosition({base.x + forward.x * k, base.y, base.z + forward.z * k});
    t->gameObject()->SetActive(true);
}

float CrateCloneView::ClearStep(const fw::Vector3& base, const fw::Vector3& ahead) {
    const float len = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    if (len <= 0) return 0;
    const fw::Vector3 d{ahead.x / len, 0, ahead.z / len};
    const fw::Vector3 side{-d.z, 0, d.x};
    // The box stands on its base, square to the world's axes: its reach along d and across it.
    const float reach = kHalfSize * (std::abs(d.x) + std::abs(d.z));
    // Rays start at the crate's centre line, so they must cover the step, the box's own reach and
    // the gap. For `ahead` (1, 0, 0) that is 1 + 0.42 + 0.02 = 1.44.
    float free = len + reach + kWallGap;
    // Nine rays sample the box's front, the outer ones 0.02 inside its edges. Each hit shortens
    // `free`, and with it the length of the rays that follow.
    for (float across : {-reach + kWallGap, 0.f, reach - kWallGap})
        for (float up : {0.05f, 0.4f, 0.75f}) {  // low, middle and high on the crate
            fw::RaycastHit hit;
            const fw::Vector3 from = base + side * across + fw::Vector3(0, up, 0);
            if (fw::Physics::Raycast(from, d, hit, free, fw::Physics::DefaultRaycastLayers))
                free = std::min(free, hit.distance);
        }
    // With the 1.44 above and a wall hit at 0.9, the step is 0.9 - 0.42 - 0.02 = 0.46. A wall
    // nearer than 0.44 would give a negative step, which is clamped to 0.
    return std::clamp(free - reach - kWallGap, 0.f, len);
}

void CrateCloneView::ClearData() {
    // Twice would hand the same pooled object out twice.
    if (cleared_) return;
    cleared_ = true;
    if (TriggerProxy* tp = trigger.Get()) tp->EnterGO.Remove(this);
    if (fw::SceneObject* o = go.Get()) ObjectPool::Instance().Recycle(o, false);
}
