/*
 * Owns the character and connects it to the message bus. Init subscribes the listeners and then
 * creates the character from the object pool; from there messages and frame updates reach it
 * through Ready(), which drops them while no character or level is present. Most listeners unpack
 * their arguments and pass them to one PlayerView call. The double-speed flag is also kept here,
 * where both the character's side and Player2DView can read it.
 */
#include "game/player/PlayerMgr.h"

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/frame/MsgTable.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/Send.h"
#include "game/levels/SceneMgr.h"
#include "game/objects/ButtonView.h"
#include "game/objects/DoorView.h"
#include "game/objects/GiftView.h"
#include "game/objects/ItemType.h"
#include "game/player/Player2DView.h"
#include "game/player/PlayerView.h"

namespace {

nlohmann::json Json(const fw::Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

}  // namespace

PlayerMgr::PlayerMgr() = default;

// The trace provider's callback captures this manager, so it has to be removed before the object
// goes away.
PlayerMgr::~PlayerMgr() {
    if (traceProvider_) fw::Trace::RemoveStateProvider(traceProvider_);
}

// The listeners are in place before the character exists; a message arriving in between is dropped
// by Ready().
void PlayerMgr::Init() {
    InitMsg();
    CreatePlayer();
}

// Only the subscriptions go. The character and its trace provider stay, so a later Init subscribes
// again and CreatePlayer keeps the existing character with a warning.
void PlayerMgr::Clear() {
    ClearMsg();
}

namespace {

// The bus subscriptions, in registration order (InitMsg adds them, ClearMsg removes them).
const MsgTable<PlayerMgr> kMessages = {
    {SendType::CtrlDown, Listen<&PlayerMgr::CtrlDown>},
    {SendType::CtrlDrag, Listen<&PlayerMgr::CtrlDrag>},
    {SendType::CtrlUp, Listen<&PlayerMgr::CtrlUp>},
    {SendType::Restart, Listen<&PlayerMgr::OnRestart>},
    {SendType::Skip, Listen<&PlayerMgr::OnSkip>},
    {SendType::PickUpItem, Listen<&PlayerMgr::OnPickUpItem>},
    {SendType::LayDowmItem, Listen<&PlayerMgr::OnLayDowmItem>},
    {SendType::UseItemChange, Listen<&PlayerMgr::OnUseItemChange>},
    {SendType::OpenDoor, Listen<&PlayerMgr::OnOpenDoor>},
    {SendType::MoveToDoor, Listen<&PlayerMgr::OnMoveToDoor>},
    {SendType::OutToDoor, Listen<&PlayerMgr::OnOutToDoor>},
    {SendType::TryOpenDoor, Listen<&PlayerMgr::OnTryOpenDoor>},
    {SendType::TryPickUpCrate, Listen<&PlayerMgr::OnTryPickUpCrate>},
    {SendType::RecoverAction, Listen<&PlayerMgr::OnRecoverAction>},
    {SendType::PickUpGift, Listen<&PlayerMgr::OnPickUpGift>},
    {SendType::DoubleSpeedOn, Listen<&PlayerMgr::OnDoubleSpeedOn>},
    {SendType::DoubleSpeedOff, Listen<&PlayerMgr::OnDoubleSpeedOff>},
    {SendType::AcrossAnimal, Listen<&PlayerMgr::OnAcrossAnimal>},
    {SendType::DrownWater, Listen<&PlayerMgr::OnDrownWater>},
};

}  // namespace

// Registering and unregistering walk the same table, so a new message needs one line in kMessages
// and cannot be added here yet forgotten in ClearMsg.
void PlayerMgr::InitMsg() {
    RegisterAll(kMessages, this);
}

void PlayerMgr::ClearMsg() {
    UnregisterAll(kMessages, this);
}

// Leaves `player` null when the pool returns no object, a state that Ready() and TraceState() both
// allow for.
void PlayerMgr::CreatePlayer() {
    if (player) {
        fw::Log::Warning("PlayerMgr: the character exists already; CreatePlayer kept it");
        return;
    }
    ObjectPool& pool = ObjectPool::Instance();
    fw::SceneObject* go = pool.GetGO(std::string("Player"), "Char", pool.PoolTrans(), false);
    if (!go) {
        // The pool has named the missing template; the game runs on without a character.
        fw::Log::Error("PlayerMgr: no character (Prefab/Player/Char); the game runs without one");
        return;
    }
    // Stored before SetData() runs, so code that looks up the manager's player during set-up
    // already finds it.
    player = std::make_unique<PlayerView>(go);
    player->SetData();
    // The callback reads `player` at the time of each trace, so one registration is enough even if
    // the character is made anew.
    if (!traceProvider_)
        traceProvider_ = fw::Trace::AddStateProvider("player", [this] { return TraceState(); });
}

void PlayerMgr::OnUpdate() {
    if (PlayerView* p = Ready()) p->Update();
}

// Checks the scene object as well as the view, since the view can outlive the object it wraps. A
// null result means the caller does nothing.
PlayerView* PlayerMgr::Ready() const {
    if (!player || !player->go) return nullptr;
    if (!SceneMgr::HasInstance() || !SceneMgr::Instance().curSceneView) return nullptr;
    return player.get();
}

// Tests the character itself and not Ready(), so its state is traced even with no level loaded;
// without a character the result is a JSON null. SetState() is called through a const reference
// here and serves as a read of the state.
nlohmann::json PlayerMgr::TraceState() const {
    if (!player || !player->Tran) return nullptr;
    const PlayerView& p = *player;
    return {{"position", Json(p.Tran->position())},
            {"eulerAngles", Json(p.Tran->eulerAngles())},
            {"handleEnable", p.handleEnable},
            {"isMove", p.isMove},
            {"isJump", p.isJump},
            {"inTheAir", p.inTheAir},
            {"hasItem", p.hasItem},
            {"isPickUping", p.isPickUping},
            {"state", static_cast<int>(p.SetState())},
            {"canMoveDoor", p.canMoveDoor},
            {"speed", p.speed},
            {"DoubleSpeed", DoubleSpeed},
            {"clip", p.GetCurrentClipInfo()}};
}

// ---- Listeners.

void PlayerMgr::CtrlDown(const BoxedArgs& objs) {
    // The stick vector of a press is always (0, 0); the character waits for the first drag.
    if (objs.empty()) fw::Log::Error("PlayerMgr: CtrlDown without the stick vector");
}

// The stick's y becomes the world z, because the character moves on the ground: a drag of (0.6,
// 0.8) turns into (0.6, 0, 0.8).
void PlayerMgr::CtrlDrag(const BoxedArgs& objs) {
    const fw::Vector2 d = Unbox<fw::Vector2>(objs, 0);
    if (PlayerView* p = Ready()) p->Move(fw::Vector3{d.x, 0, d.y});
}

void PlayerMgr::CtrlUp(const BoxedArgs&) {
    if (PlayerView* p = Ready()) p->PointUp();
}

void PlayerMgr::OnRestart() {
    if (PlayerView* p = Ready()) p->ResetPos();
}

void PlayerMgr::OnSkip() {
    if (PlayerView* p = Ready()) p->ResetPos();
}

void PlayerMgr::OnPickUpItem(const BoxedArgs& objs) {
    // The kind decides how the view is read; any other kind is no pick-up at all.
    const ItemType kind = Unbox<ItemType>(objs, 0);
    CrateView* crate = nullptr;
    KeyView* key = nullptr;
    CrateCloneView* clone = nullptr;
    // The second argument holds a different pointer type for each kind, so it is unpacked only
    // after the kind is known. The other two pointers stay null, which lets PickUpItem tell the
    // kinds apart.
    switch (kind) {
        case ItemType::Crate:
            crate = Unbox<CrateView*>(objs, 1);
            break;
        case ItemType::Key:
            key = Unbox<KeyView*>(objs, 1);
            break;
        case ItemType::CrateClone:
            clone = Unbox<CrateCloneView*>(objs, 1);
            break;
        default:
            return;
    }
    if (PlayerView* p = Ready()) p->PickUpItem(crate, key, clone);
}

void PlayerMgr::OnLayDowmItem() {
    if (PlayerView* p = Ready()) p->LayDowmItem();
}

void PlayerMgr::OnUseItemChange() {
    if (PlayerView* p = Ready()) p->SetSkin();
}

// Not to be confused with OnTryOpenDoor: this one calls MoveToEndDoor(), while the attempt at a
// button calls OpenDoor().
void PlayerMgr::OnOpenDoor() {
    if (PlayerView* p = Ready()) p->MoveToEndDoor();
}

void PlayerMgr::OnMoveToDoor(const BoxedArgs& objs) {
    DoorView* door = Unbox<DoorView*>(objs, 0);
    if (PlayerView* p = Ready()) p->MoveToDoor(door);
}

// The order, figure and then door, matches what Player2DView sends from OutToDoor and OutWall;
// both sides must change together.
void PlayerMgr::OnOutToDoor(const BoxedArgs& objs) {
    Player2DView* figure = Unbox<Player2DView*>(objs, 0);
    DoorView* door = Unbox<DoorView*>(objs, 1);
    if (PlayerView* p = Ready()) p->OutToDoor(figure, door);
}

void PlayerMgr::OnTryOpenDoor(const BoxedArgs& objs) {
    ButtonView* button = Unbox<ButtonView*>(objs, 0);
    if (PlayerView* p = Ready()) p->OpenDoor(button);
}

void PlayerMgr::OnTryPickUpCrate(const BoxedArgs& objs) {
    ButtonView* button = Unbox<ButtonView*>(objs, 0);
    if (PlayerView* p = Ready()) p->TryPickUpCrate(button);
}

void PlayerMgr::OnRecoverAction() {
    if (PlayerView* p = Ready()) p->RecoverAction();
}

// The pointer is passed on within the call and not kept, so the manager holds no reference to a
// gift that may be destroyed later.
void PlayerMgr::OnPickUpGift(const BoxedArgs& objs) {
    GiftView* gift = Unbox<GiftView*>(objs, 0);
    if (PlayerView* p = Ready()) p->PickUpGift(gift);
}

// The flag is set first, so SetSpeed() runs with the new value in place. Player2DView::Move reads
// the same flag, which gives a figure in a wall the faster walk too. Without a character or level
// neither the flag nor the speed changes.
void PlayerMgr::OnDoubleSpeedOn() {
    PlayerView* p = Ready();
    if (!p) return;
    DoubleSpeed = true;
    p->SetSpeed();
}

// Uses the same gate as switching on, so the flag and the character's speed are updated together
// or not at all.
void PlayerMgr::OnDoubleSpeedOff() {
    PlayerView* p = Ready();
    if (!p) return;
    DoubleSpeed = false;
    p->SetSpeed();
}

void PlayerMgr::OnAcrossAnimal() {
    if (PlayerView* p = Ready()) p->AcrossAnimal();
}

void PlayerMgr::OnDrownWater() {
    if (PlayerView* p = Ready()) p->DrownWater();
}
