// PlayerView: the pick-up progress, taking and putting down the key and crates, the floor
// buttons' crate and the gift.
#include <algorithm>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/Send.h"
#include "game/player/PlayerView.h"

#include "game/objects/ButtonView.h"
#include "game/objects/GiftView.h"
#include "game/objects/PopFx.h"

// The wait shared by taking and by the floor button methods: control goes off, the image fills
// from 0 to 1 over kPickUpTime, and the action runs only when the tween completes. Callers test
// handleEnable first, so a second request during the wait is refused.
void PlayerView::PickUp(std::function<void()> action) {
    handleEnable = false;
    isPickUping = true;
    StopMove();
    if (fw::Transform* canvas = canvasTran.get()) {
        canvas->gameObject()->SetActive(true);
        // Turned once, at the start: the canvas faces the camera with its readable side, its
        // forward running along the camera's view.
        if (fw::Camera* cam = fw::Camera::main()) {
            // The target is the camera mirrored through the canvas: with the canvas at x 3 and the
            // camera at x 10, it looks at x -4.
            const fw::Vector3 p = canvas->position();
            canvas->LookAt(p + (p - cam->transform()->position()));
        }
    }
    if (fw::Image* fill = imgFill.Get()) fill->SetFillAmount(0);
    tween_pickup.Kill();
    // The callbacks capture a raw `this`; the weak pointer tells them whether the view still
    // exists before they touch a member.
    std::weak_ptr<int> alive = alive_;
    tween_pickup = fw::TweenManager::Current()
                       .Value(0, 1, kPickUpTime,
                              [this, alive](float v) {
                                  if (alive.expired()) return;
                                  if (fw::Image* fill = imgFill.Get()) fill->SetFillAmount(v);
                              })
                       .SetEase(fw::Ease::Flash)
                       .OnComplete([this, alive, action = std::move(action)] {
                           if (alive.expired()) return;
                           // Control returns before the action runs, so an action can still switch
                           // handleEnable off again, as the floor button ones do.
                           RestoreControl();
                           isPickUping = false;
                           canvasTran.SetActive(false);
                           if (action) action();
                       });
}

// Takes one thing per call, testing crate, then key, then clone. hasItem turns true only in the
// action, so nothing counts as carried while the progress fills.
void PlayerView::PickUpItem(CrateView* crate, KeyView* key, CrateCloneView* crateCloneView) {
    if (hasItem || !handleEnable) return;
    if (crate) {
        // Kept as a handle because the crate may be destroyed during the wait; the action then
        // skips its effect and reset but still sets hasItem.
        crateView = fw::Handle<CrateView>(crate);
        if (fw::Transform* t = crate->Tran.get()) TurnTo(t->position());
        PickUp([this] {
            hasItem = true;
            if (CrateView* c = crateView.Get()) {
                if (fw::Transform* t = c->Tran.get()) PopFx::Play(t->position() + kTakenFxLift);
                c->Reset();
                c->Hind();
            }
            if (originalCrate) originalCrate->PickUp(Tran.get(), crateTran.get());
            SetCarryWeight(1);
            Send::SendMsg(SendType::PickUpItemOver);
        });
        return;
    }
    if (key) {
        keyView = fw::Handle<KeyView>(key);
        if (fw::Transform* t = key->Tran.get()) TurnTo(t->position());
        Guild_GetKey();
        PickUp([this] {
            SetCarryWeight(1);
            hasItem = true;
            if (KeyView* k = keyView.Get()) {
                if (fw::Transform* t = k->Tran.get()) PopFx::Play(t->position() + kTakenFxLift);
                k->ClearData();
            }
            if (originalKey) originalKey->PickUp();
        });
        return;
    }
    if (crateCloneView) {
        // Captured by the action instead of stored in a member, so crateView is not set for a
        // crate taken this way.
        fw::Handle<CrateCloneView> clone(crateCloneView);
        if (fw::Transform* t = crateCloneView->Tran.get()) TurnTo(t->position());
        PickUp([this, clone] {
            SetCarryWeight(1);
            hasItem = true;
            if (CrateCloneView* c = clone.Get()) {
                if (fw::Transform* t = c->Tran.get()) PopFx::Play(t->position() + kTakenFxLift);
                c->ClearData();
                // Dropping the list's pointer frees the view; `c` is not used after this.
                std::erase_if(crateCloneList, [c](const auto& v) { return v.get() == c; });
            }
            // This active flag is what marks a crate as carried: LayDowmItem, OpenDoor and
            // SetState all read it.
            crateTran.SetActive(true);
        });
    }
}

fw::Vector3 PlayerView::Forward() const {
    fw::Transform* t = Tran.get();
    return t ? t->forward() : fw::Vector3::zero();
}

// Two timed parts start together: the item changes over after kLayDownDelay, while the carry
// weight fades over kLayDownTime. hasItem stays true until the fade ends, which also gives control
// back.
void PlayerView::LayDowmItem() {
    if (!hasItem) return;
    handleEnable = false;
    isPickUping = true;
    // A walk would otherwise carry on into whatever the crate is to be put down before.
    StopMove();
    After(kLayDownDelay, [this] {
        if (crateTran.activeSelf()) {
            crateTran.SetActive(false);
            if (fw::SceneObject* o = ObjectPool::Instance().Get("Item", "Crate", false)) {
                auto clone = std::make_shared<CrateCloneView>(o);
                clone->LayDowm(crateTran.get(), Forward());
                // The list owns the clone from here until PickUpItem erases it.
                crateCloneList.push_back(std::move(clone));
            }
            crateView = nullptr;
        }
        fw::Transform* key = keyTran.get();
        // The key counts as carried only while it is active and a child of the character, the same
        // test SetState makes.
        if (key && keyTran.activeSelf() && key->parent() == Tran.get()) {
            if (originalKey) originalKey->LayDowm(Forward());
            keyView = nullptr;
        }
    });
    tween_down.Kill();
    std::weak_ptr<int> alive = alive_;
    tween_down = fw::TweenManager::Current()
                     .Value(1, 0, kLayDownTime,
                            [this, alive](float w) {
                                if (!alive.expired()) SetCarryWeight(w);
                            })
                     .SetEase(fw::Ease::Flash)
                     .OnComplete([this, alive] {
                         if (alive.expired()) return;
                         RestoreControl();
                         isPickUping = false;
                         hasItem = false;
                     });
}

void PlayerView::OpenDoor(ButtonView* buttonView) {
    if (!crateTran.activeSelf() || !handleEnable) return;
    fw::Handle<ButtonView> button(buttonView);
    PickUp([this, button] {
        SetCarryWeight(0);
        crateTran.SetActive(false);
        // Can pass null: a crate taken from a clone or off a button never sets crateView.
        if (ButtonView* b = button.Get()) b->PressOn(crateView.Get());
        crateView = nullptr;
        hasItem = false;
        // Control comes back with RecoverAction when the button's cut-scene ends.
        handleEnable = false;
    });
    // Goes out as the progress starts, not when the crate is handed over.
    Send::SendMsg(SendType::HindLayDown);
}

// The reverse of OpenDoor: needs empty hands and takes the crate back off the button.
void PlayerView::TryPickUpCrate(ButtonView* buttonView) {
    if (hasItem || !handleEnable) return;
    fw::Handle<ButtonView> button(buttonView);
    PickUp([this, button] {
        SetCarryWeight(1);
        crateTran.SetActive(true);
        if (ButtonView* b = button.Get()) b->BtnUp();
        hasItem = true;
        // Overrides the RestoreControl that PickUp has just made, so control stays off after the
        // crate is taken.
        handleEnable = false;
        Send::SendMsg(SendType::PickUpItemOver);
    });
}

// No progress and no hasItem test, so a gift can be taken with full hands.
void PlayerView::PickUpGift(GiftView* gift) {
    if (!handleEnable) return;
    StopMove();
    if (giftOffer) giftOffer();
    if (gift) gift->ClearData();
}
