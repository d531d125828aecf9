/*
 * Takes a coin from contact to payout: the subscription made in the constructor leads through
 * OnEnterGOEvent to Jump, which pays and ends in ClearData. The animator and trigger handles are
 * tested before use, so a coin lacking its spin can still be collected. SetData does not subscribe
 * again, so a view that has been through ClearData can be shown but no longer pays.
 */
#include "game/objects/CoinView.h"

#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/SaturatingAdd.h"
#include "game/frame/Send.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"

CoinView::CoinView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    fw::Transform* t = o->transform();
    Tran = t;
    originalParent = t->parent();
    originalPos = t->localPosition();
    animator = fw::Handle<fw::Animator>(Util::GetChildControl<fw::Animator>(o, "coin"));
    trigger = fw::Handle<TriggerProxy>(TriggerProxy::SubscribeEnter(
        o, this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); }, "CoinView",
        "the coin cannot be collected"));
    if (!animator) fw::Log::ErrorF("CoinView: {} has no \"coin\" child with an Animator", o->name());
}

CoinView::~CoinView() {
    if (TriggerProxy* tp = trigger.Get()) tp->RemoveAll(this);
}

void CoinView::SetData() {
    Show();
    if (fw::Animator* a = animator.Get()) {
        a->Rebind();
        a->SetEnabled(true);
    }
}

void CoinView::Show() {
    Tran.SetActive(true);
}

void CoinView::Hind() {
    Tran.SetActive(false);
}

void CoinView::Reset() {
    fw::Transform* t = Tran.get();
    if (!t) return;
    // The world pose is kept across the change of parent and only the local position is then
    // restored; rotation and scale are not recorded.
    t->SetParent(originalParent.get(), true);
    t->SetLocalPosition(originalPos);
}

void CoinView::ClearData() {
    Reset();
    if (fw::Animator* a = animator.Get()) a->SetEnabled(false);
    if (TriggerProxy* tp = trigger.Get()) tp->EnterGO.Remove(this);
    Hind();
}

void CoinView::OnEnterGOEvent(fw::SceneObject* item) {
    if (!item || !item->CompareTag("Player")) return;
    Jump();
}

void CoinView::Jump() {
    if (fw::Animator* a = animator.Get()) a->SetEnabled(false);
    // The effect and the message read the coin's current position, so both must come before
    // ClearData, whose Reset moves the coin back to originalPos.
    FxPlay();
    fw::Transform* t = Tran.get();
    Send::SendMsg(SendType::PickUpGold, {t ? t->position() : fw::Vector3::zero()});
    const int gold = ToolMgr::Instance().Range(kMinGold, kMaxGold);
    CurrencyMgr& coins = CurrencyMgr::Instance();
    coins.SetGold(SaturatingAdd(coins.Gold(), gold, "Gold"));
    ClearData();
}

void CoinView::FxPlay() {
    ObjectPool& pool = ObjectPool::Instance();
    fw::SceneObject* fx = pool.Get("Particle", "fx_coinCollect", false);
    if (!fx) return;
    if (auto* ps = fx->GetComponentInChildren<fw::ParticleSystem>()) ps->Play();
    if (fw::Transform* t = Tran.get()) fx->transform()->SetPosition(t->position());
    // The timer captures a handle and not this view: an effect destroyed within the two seconds
    // reads as null and is skipped, and the coin view itself may be gone by then.
    fw::Handle<fw::SceneObject> handle(fx);
    ToolMgr::Instance().Timer(kFxSeconds, [handle] {
        if (fw::SceneObject* o = handle.Get()) ObjectPool::Instance().Recycle(o, false);
    });
}
