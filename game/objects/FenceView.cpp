/*
 * Keeps a fence's animation and its collider in step: Close, Activate and Reset each play a state
 * and then switch blocking. The collider's enabled flag is the only record of whether the fence is
 * on.
 */
#include "game/objects/FenceView.h"

#include "engine/log/Log.h"
#include "game/objects/ButtonView.h"
#include "game/util/Util.h"

FenceView::FenceView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    Tran = o->transform();
    auto colliders = o->GetComponents<fw::Collider>();
    if (!colliders.empty())
        collider = fw::Handle<fw::Collider>(colliders.front());
    else
        fw::Log::ErrorF("FenceView: {} has no collider; it never blocks", o->name());
    animator = fw::Handle<fw::Animator>(Util::GetChildControl<fw::Animator>(o, "fence"));
    if (!animator) fw::Log::ErrorF("FenceView: {} has no \"fence\" child with an Animator", o->name());
}

void FenceView::SetData() {
    SetType();
}

void FenceView::SetType() {
    if (fw::SceneObject* o = go.Get()) colorType = ColorOf(o->name(), colorType);
}

void FenceView::SetButton(ButtonView* btn) {
    btnView = fw::Handle<ButtonView>(btn);
}

void FenceView::Close() {
    Play("fenceClosing");
    SetBlocking(false);
}

void FenceView::Activate() {
    Play("fenceActivating");
    SetBlocking(true);
}

void FenceView::Reset() {
    // Plays the steady "on" state rather than the switching-on one that Activate uses, so a
    // restart shows no transition.
    Play("fenceActivate");
    SetBlocking(true);
}

bool FenceView::blocking() const {
    fw::Collider* c = collider.Get();
    // A fence whose collider is missing or gone reports false, matching the fact that it blocks
    // nothing.
    return c && c->enabled();
}

void FenceView::Play(const char* state) {
    if (fw::Animator* a = animator.Get()) a->Play(state, 0, 0);
}

void FenceView::SetBlocking(bool on) {
    if (fw::Collider* c = collider.Get()) c->SetEnabled(on);
}
