/*
 * Runs a flat figure's visit to a wall plane, from the hand-over at a door to the hand-back.
 * SetData must come first, because it collects the doors and fixes the surface kind that the
 * placing and facing code reads. Player2dActive places and shows the figure and starts a timed
 * walk whose end sets isHandle; from then on Update leads through Move to the controller and the
 * camera. Contacts arrive separately through the trigger's callbacks and start a timed pick-up or
 * send OutToDoor. These paths share isHandle, getting_ and Dowm, and Reset cancels a running walk
 * or pick-up.
 */
#include "game/player/Player2DView.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/objects/DoorView.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"

namespace {

// Logs a missing child by its path and hands null back, so a figure with incomplete content is
// still built and the log names what it lacks.
fw::Transform* Child(fw::SceneObject* o, const char* path) {
    fw::Transform* t = o->transform()->Find(path);
    if (!t) fw::Log::ErrorF("Player2DView: {} has no child \"{}\"", o->name(), path);
    return t;
}

// Both ends count, so the one-degree margins in BorderOf accept 89 and 91 as well as 90. NaN gives
// false.
bool Within(float v, float lo, float hi) {
    return v >= lo && v <= hi;
}

/// The HUD's stick vector and whether its drag is under way; no drag without a HUD.
bool HudDrag(fw::Vector2& ctrlDir) {
    // Zeroed before the hook is asked, so without a HUD the caller reads (0, 0) and not whatever
    // its variable held before.
    ctrlDir = fw::Vector2();
    return Player2DView::hudStick && Player2DView::hudStick(ctrlDir);
}

// Without an engine the frame time is 0, which makes the forward steps computed from it zero as
// well.
float FrameTime() {
    fw::Engine* e = fw::Engine::TryCurrent();
    return e ? e->time().deltaTime() : 0.0f;
}

}  // namespace

Player2DView::Player2DView(fw::SceneObject* o) {
    go = fw::Handle<fw::SceneObject>(o);
    fw::Transform* t = o->transform();
    Tran = t;
    crateTran = Child(o, "Crate");
    keyTran = Child(o, "Key");
    canvasTran = Child(o, "Canvas");
    // The image is fetched only when the child exists. Otherwise imgFill stays empty and GetItem
    // runs its timer with no visible fill.
    if (Child(o, "Canvas/fill"))
        imgFill = fw::Handle<fw::Image>(Util::GetChildControl<fw::Image>(o, "Canvas/fill"));
    controller = fw::Handle<fw::CharacterController>(o->GetComponent<fw::CharacterController>());
    if (!controller) fw::Log::ErrorF("Player2DView: {} has no CharacterController", o->name());
    trigger = fw::Handle<TriggerProxy>(o->GetComponent<TriggerProxy>());
    if (TriggerProxy* tp = trigger.Get()) {
        // Both callbacks capture the raw view and are registered under it as the key, which is how
        // ClearData and the destructor find them again. One left behind would call into a
        // destroyed view.
        tp->EnterGO.Add(this, [this](fw::SceneObject* item) { OnEnterGOEvent(item); });
        tp->ExitGO.Add(this, [this](fw::SceneObject* item) { OnExitGOEvent(item); });
    } else {
        fw::Log::ErrorF("Player2DView: {} has no TriggerProxy; it touches nothing", o->name());
    }
    // Recorded before anything moves the figure: Reset returns to this pose, and SetBorder takes
    // the surface's yaw from it.
    originalPos = t->position();
    originalDir = t->eulerAngles();
}

Player2DView::~Player2DView() {
    tween.Kill();
    tweenGet_.Kill();
    if (TriggerProxy* tp = trigger.Get()) tp->RemoveAll(this);
}

// SetBorder has to run while the figure still stands in its authored pose, since it reads the live
// roll. The doors are appended, not replaced, so a second call would list them twice and GetDoor
// could end up comparing a door with itself.
void Player2DView::SetData(const std::vector<DoorView*>& doors, fw::Transform* plane2Dtran) {
    SetSkin();
    doorList.insert(doorList.end(), doors.begin(), doors.end());
    plane2DTran = plane2Dtran;
    SetBorder();
    Tran.SetActive(false);
}

// The yaw picks the axis and the roll picks upright or lying; the roll is compared with exactly 0.
// Yaw 270 with roll 0 gives FrontBack and canvas (0, 0, 0); yaw 0 with roll 90 gives LeftRight_Hor
// and canvas (90, 90, 0). Yaw 45 returns false, and neither output is written.
bool Player2DView::BorderOf(float y, float z, DirType& type, fw::Vector3& canvas) {
    const bool alongX = Within(y, 89, 91) || Within(y, -91, -89) || Within(y, 269, 271);
    const bool alongZ = Within(y, 179, 181) || Within(y, -1, 1);
    if (!alongX && !alongZ) return false;
    if (z == 0) {
        type = alongX ? DirType::FrontBack : DirType::LeftRight;
        canvas = alongX ? fw::Vector3(0, 0, 0) : fw::Vector3(0, 90, 0);
    } else {
        type = alongX ? DirType::FrontBack_Hor : DirType::LeftRight_Hor;
        canvas = alongX ? fw::Vector3(90, 0, 0) : fw::Vector3(90, 90, 0);
    }
    return true;
}

void Player2DView::SetBorder() {
    fw::Transform* t = Tran.get();
    if (!t) return;
    DirType type = dirType;
    fw::Vector3 canvas;
    if (!BorderOf(originalDir.y, t->eulerAngles().z, type, canvas)) return;
    dirType = type;
    // Kept because the canvas is a child of the figure and turns with it; GetItem sets these world
    // angles again before showing the progress.
    canvasEuler_ = canvas;
    if (fw::Transform* c = canvasTran.get()) c->SetEulerAngles(canvas);
}

void Player2DView::SetSkin() {
    // The list is built on the first call and reused. The carried crate and key stay out of it,
    // since listed children that are not the worn skin get hidden, and a skin change would then
    // hide the item in hand.
    if (skinList.empty()) {
        for (fw::SceneObject* child : ToolMgr::FindAllFirstChild(go.Get())) {
            if (child == crateTran.gameObject() || child == keyTran.gameObject()) continue;
            skinList.emplace_back(child->transform());
        }
    }
    // The character's fallback too: a figure that wore nothing could not be seen.
    const std::string wanted = PlayerView::SkinToWear(
        skinList, LocalSave::GetInt(SaveKey::UseItemID, SaveDefault::UseItemID), "Player2DView");
    PlayerView::WearSkin(skinList, wanted);
    // Unlike the character, which animates the first child wearing the skin, the figure animates
    // the last one.
    fw::Animator* shown = nullptr;
    // Each match overwrites the one before, so a last match without an Animator leaves playerAni
    // empty. SetWalk and SetCarryWeight then do nothing.
    for (const fw::TranRef& skin : skinList)
        if (fw::SceneObject* o = skin.gameObject(); o && o->name() == wanted)
            shown = o->GetComponent<fw::Animator>();
    playerAni = fw::Handle<fw::Animator>(shown);
}

void Player2DView::Reset() {
    // The entry walk and a pick-up belong to the visit that is ending: killed without completing,
    // so neither moves, arms or hands an item to the figure of the next attempt.
    tween.Kill();
    // Killing the tween skips its completion, which is where getting_ is normally cleared. It must
    // be cleared by hand here, or GetItem would refuse each later pick-up.
    tweenGet_.Kill();
    getting_ = false;
    canvasTran.SetActive(false);
    HindItems();
    if (fw::Transform* t = Tran.get()) {
        t->SetPosition(originalPos);
        t->SetEulerAngles(originalDir);
    }
    Tran.SetActive(false);
    isHandle = false;
}

// isHandle stays false after the Reset, so Move returns at once and the stick does not steer a
// figure shown this way.
void Player2DView::Show() {
    Reset();
    Tran.SetActive(true);
}

void Player2DView::HindItems() {
    keyTran.SetActive(false);
    crateTran.SetActive(false);
}

// The subscriptions are made in the constructor and SetData does not renew them, so after this
// call the view no longer hears of contacts.
void Player2DView::ClearData() {
    Reset();
    if (TriggerProxy* tp = trigger.Get()) {
        tp->EnterGO.Remove(this);
        tp->ExitGO.Remove(this);
    }
}

// A null door or one whose transform is gone counts as infinitely far, so the other door wins.
// With distances 2 and 3 the first is returned, with 2 and 2 the second. The result can be null,
// and Player2dActive checks for that.
DoorView* Player2DView::GetDoor(const fw::Vector3& pos) const {
    if (doorList.empty()) {
        fw::Log::ErrorF("Player2DView: {} has no doors", go.Get() ? go.Get()->name() : "<gone>");
        return nullptr;
    }
    if (doorList.size() == 1) return doorList[0];
    const auto distance = [&](DoorView* d) {
        fw::Transform* t = d ? d->Tran.get() : nullptr;
        return t ? fw::Vector3::Distance(t->position(), pos) : INFINITY;
    };
    return distance(doorList[0]) < distance(doorList[1]) ? doorList[0] : doorList[1];
}

// For FrontBack, a surface at x 2 and a door at x 5 make `below` true, so the figure gets yaw -90
// and looks toward lower x, into the plane.
fw::Vector3 Player2DView::EntryDirOf(DirType type, bool below) {
    switch (type) {
        case DirType::FrontBack:
            return below ? fw::Vector3(0, -90, 0) : fw::Vector3(0, 90, 0);
        case DirType::LeftRight:
            return below ? fw::Vector3(0, 180, 0) : fw::Vector3(0, 0, 0);
        case DirType::FrontBack_Hor:
            return below ? fw::Vector3(-180, 90, 90) : fw::Vector3(180, -90, -90);
        case DirType::LeftRight_Hor:
            return below ? fw::Vector3(180, 0, -90) : fw::Vector3(0, 0, -90);
    }
    return {};
}

void Player2DView::SetActivePos(DoorView* door) {
    fw::Transform* t = Tran.get();
    fw::Transform* doorTran = door ? door->Tran.get() : nullptr;
    if (!t || !doorTran) return;
    // Must precede the next line: without a plane transform, the figure's new position at the
    // trigger stands in for the plane when the side is chosen.
    if (fw::Transform* p = door->triggerTran.get()) t->SetPosition(p->position());
    const fw::Vector3 plane = plane2DTran ? plane2DTran->position() : t->position();
    const fw::Vector3 at = doorTran->position();
    const bool alongX = dirType == DirType::FrontBack || dirType == DirType::FrontBack_Hor;
    const bool below = alongX ? plane.x < at.x : plane.z < at.z;
    t->SetEulerAngles(EntryDirOf(dirType, below));
}

// Returns before changing anything when the plane has no usable door, so the figure stays as it
// was. Without a character the door nearest the world origin is used. SetSkin has to run before
// StateSync and SetWalk, because it picks the animator that both of them write to.
void Player2DView::Player2dActive(State state) {
    PlayerView* player = PlayerMgr::HasInstance() ? PlayerMgr::Instance().player.get() : nullptr;
    fw::Transform* me = player ? player->Tran.get() : nullptr;
    DoorView* door = GetDoor(me ? me->position() : fw::Vector3::zero());
    if (!door) return;
    isHandle = false;
    Dowm = fw::Vector3::zero();
    // Placed before the controller is switched on, so its capsule starts where the figure is shown.
    SetActivePos(door);
    SetController(true);
    SetSkin();
    Tran.SetActive(true);
    StateSync(state);
    SetWalk(true);
    tween.Kill();
    std::weak_ptr<int> alive = alive_;
    tween = fw::TweenManager::Current()
                .Value(0, 1, kEntryTime,
                       [this, alive](float) {
                           if (alive.expired()) return;
                           fw::Transform* t = Tran.get();
                           fw::CharacterController* cc = controller.Get();
                           if (!t) return;
                           // The tween serves as a timer: its value is ignored and each step comes
                           // from the frame time. At speed 1.5 the figure covers 1.5 x 2 x 0.4 =
                           // 1.2 units in the walk, while the camera moves half as far, 0.6. The
                           // speed is the one the last Move left behind.
                           const float dt = FrameTime();
                           const fw::Vector3 forward = t->forward();
                           if (cc) cc->Move(forward * speed * 2 * dt + Dowm);
                           MoveCamera(forward * speed * dt);
                       })
                .SetEase(fw::Ease::Flash)
                .OnComplete([this, alive] {
                    if (alive.expired()) return;
                    Send::SendMsg(SendType::CloseDrag);
                    // A pick-up started during the entry keeps control until it ends itself.
                    if (!getting_) Handle();
                    bool touch = false;
                    // `touch` is filled in by Dragging even when it returns false. The walk pose
                    // is ended here only with no touch on the screen; otherwise it is left to the
                    // next Move that has control.
                    if (!Dragging(touch) && !touch) SetWalk(false);
                });
}

void Player2DView::StateSync(State state) {
    switch (state) {
        case State::Key:
            keyTran.SetActive(true);
            crateTran.SetActive(false);
            SetCarryWeight(1);
            break;
        case State::Crate:
            keyTran.SetActive(false);
            crateTran.SetActive(true);
            SetCarryWeight(1);
            break;
        case State::Commom:
            keyTran.SetActive(false);
            crateTran.SetActive(false);
            SetCarryWeight(0);
            break;
    }
}

// The visible child is the only record of what is carried. This must therefore be read before
// HindItems or Reset hides the items, which is why OutWall sends its message first.
State Player2DView::GetState() const {
    if (keyTran.activeSelf()) return State::Key;
    if (crateTran.activeSelf()) return State::Crate;
    return State::Commom;
}

bool Player2DView::HasItem() const {
    return keyTran.activeSelf() || crateTran.activeSelf();
}

void Player2DView::Handle() {
    isHandle = true;
}

void Player2DView::Update() {
    Move();
}

bool Player2DView::Dragging(bool& touchHeld) {
    fw::Engine* e = fw::Engine::TryCurrent();
    touchHeld = e && e->input().GetMouseButton();
    fw::Vector2 dir;
    return HudDrag(dir) && touchHeld;
}

// MoveDir comes before the step because the step follows the figure's new forward direction. At
// speed 1.5 and 60 frames a second a step is 0.025 units. Dowm is added as it is, not scaled by
// the frame time.
void Player2DView::Move() {
    if (!isHandle) return;
    bool touch = false;
    if (!Dragging(touch)) {
        SetWalk(false);
        return;
    }
    SetWalk(true);
    MoveDir();
    // Chosen anew in each steered frame, so switching double speed in the middle of a walk takes
    // effect on the next step.
    speed = PlayerMgr::HasInstance() && PlayerMgr::Instance().DoubleSpeed ? kDoubleSpeed : kSpeed;
    fw::Transform* t = Tran.get();
    fw::CharacterController* cc = controller.Get();
    if (!t || !cc) return;
    const float dt = FrameTime();
    const fw::Vector3 step = t->forward() * speed * dt;
    cc->Move(Dowm + step);
    // The camera goes along only while the figure really moves; a drop on a stair is not followed.
    if (cc->velocity().sqrMagnitude() != 0) MoveCamera(step);
}

// A stick x of 0.3 on LeftRight gives yaw 180, and -0.3 gives yaw 0. The lying kinds also carry a
// roll of 90 or -90, which keeps the figure flat on its surface.
fw::Vector3 Player2DView::MoveDirOf(DirType type, bool right) {
    switch (type) {
        case DirType::FrontBack:
            return right ? fw::Vector3(0, 90, 0) : fw::Vector3(0, -90, 0);
        case DirType::LeftRight:
            return right ? fw::Vector3(0, 180, 0) : fw::Vector3(0, 0, 0);
        case DirType::FrontBack_Hor:
            return right ? fw::Vector3(0, 90, 90) : fw::Vector3(0, -90, -90);
        case DirType::LeftRight_Hor:
            return right ? fw::Vector3(180, 0, -90) : fw::Vector3(0, 0, -90);
    }
    return {};
}

void Player2DView::MoveDir() {
    fw::Vector2 dir;
    HudDrag(dir);
    const bool right = dir.x > 0;
    if (fw::Transform* t = Tran.get()) t->SetEulerAngles(MoveDirOf(dirType, right));
}

void Player2DView::GetItem(std::function<void()> action) {
    if (getting_) return;
    getting_ = true;
    isHandle = false;
    if (fw::Transform* c = canvasTran.get()) {
        c->gameObject()->SetActive(true);
        // Lying on the surface whichever way the figure faces now.
        c->SetEulerAngles(canvasEuler_);
    }
    // With isHandle off, Move returns before it reaches its own SetWalk(false), so the walk pose
    // has to be stopped here. The fill is emptied because the previous pick-up left it at 1.
    SetWalk(false);
    if (fw::Image* fill = imgFill.Get()) fill->SetFillAmount(0);
    std::weak_ptr<int> alive = alive_;
    tweenGet_ = fw::TweenManager::Current()
                    .Value(0, 1, kPickUpTime,
                           [this, alive](float v) {
                               if (alive.expired()) return;
                               if (fw::Image* fill = imgFill.Get()) fill->SetFillAmount(v);
                           })
                    .SetEase(fw::Ease::Linear)
                    .OnComplete([this, alive, action = std::move(action)] {
                        // getting_ falls and control returns before the action runs, so the action
                        // finds the pick-up already finished.
                        if (alive.expired()) return;
                        getting_ = false;
                        Handle();
                        canvasTran.SetActive(false);
                        if (action) action();
                    });
}

void Player2DView::OutToDoor(DoorView* door) {
    Send::SendMsg(SendType::OutToDoor, {this, door});
}

// The touched trigger must be a direct child of a door in doorList; a trigger of any other parent
// is ignored. The loop stops at the first match, so one contact sends one message.
void Player2DView::OutWall(fw::SceneObject* item) {
    fw::Transform* parent = item ? item->transform()->parent() : nullptr;
    for (DoorView* door : doorList) {
        if (!door || !parent || door->Tran.get() != parent) continue;
        isHandle = false;
        Dowm = fw::Vector3::zero();
        // The character takes over GetState() before the figure and its items are hidden.
        Send::SendMsg(SendType::OutToDoor, {this, door});
        SetController(false);
        Tran.SetActive(false);
        return;
    }
}

void Player2DView::OnEnterGOEvent(fw::SceneObject* item) {
    if (!item) return;
    if (item->name() == "stair_01") Dowm = fw::Vector3::down() * kStairDrop;
    // One item at a time: nothing is taken while carrying, nor while a pick-up is under way (a
    // key and a crate touched in the same step start one pick-up, not two).
    if (!HasItem() && !getting_) {
        if (item->CompareTag("Key")) {
            GetItem([this] {
                keyTran.SetActive(true);
                SetCarryWeight(1);
                Send::SendMsg(SendType::GetKey);
            });
        } else if (item->CompareTag("Crate")) {
            // The crate may be destroyed during the second the progress takes, so a handle is
            // captured and checked again, not the raw pointer.
            fw::Handle<fw::SceneObject> crate(item);
            GetItem([this, crate] {
                crateTran.SetActive(true);
                SetCarryWeight(1);
                if (fw::SceneObject* c = crate.Get()) c->SetActive(false);
                Send::SendMsg(SendType::GetCrate);
            });
        }
    }
    // isHandle is false during the entry walk, which starts at the door's own trigger. Without
    // this check that contact would send the figure straight back out.
    if (item->CompareTag("Trigger2D") && isHandle) OutWall(item);
}

// Dowm stays set from the enter contact to this one, and Move adds it in each walking frame
// between them.
void Player2DView::OnExitGOEvent(fw::SceneObject* item) {
    if (item && item->name() == "stair_01") Dowm = fw::Vector3::zero();
}

void Player2DView::SetWalk(bool walk) {
    if (fw::Animator* a = Ani()) a->SetBool("Walk", walk);
}

void Player2DView::SetCarryWeight(float weight) {
    if (fw::Animator* a = Ani()) a->SetLayerWeight(kCarryLayer, weight);
}

void Player2DView::SetController(bool enabled) {
    if (fw::CharacterController* cc = controller.Get()) cc->SetEnabled(enabled);
}

void Player2DView::MoveCamera(const fw::Vector3& delta) {
    if (fw::Camera* cam = fw::Camera::main()) cam->transform()->Translate(delta);
}
