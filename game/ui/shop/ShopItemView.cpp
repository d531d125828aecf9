#include "game/ui/shop/ShopItemView.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/Send.h"
#include "game/ui/shop/ShopItemInfo.h"
#include "game/ui/shop/ShopMgr.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"

namespace {

fw::SceneObject* Part(fw::SceneObject* cell, const char* name) {
    fw::Transform* t = cell ? cell->transform()->Find(name) : nullptr;
    if (!t) fw::Log::ErrorF("ShopItemView: the cell has no \"{}\"", name);
    return t ? t->gameObject() : nullptr;
}

void SetShown(const fw::Handle<fw::SceneObject>& h, bool shown) {
    if (fw::SceneObject* o = h.Get()) o->SetActive(shown);
}

}  // namespace

ShopItemView::ShopItemView(fw::SceneObject* cell) : itemGo(cell) {
    if (!cell) return;
    btnClick = fw::Handle<fw::Button>(cell->GetComponent<fw::Button>());
    if (!btnClick) fw::Log::Error("ShopItemView: the cell has no Button; it cannot be tapped");
    if (fw::SceneObject* icon = Part(cell, "imgIcon"))
        imgIcon = fw::Handle<fw::Image>(icon->GetComponent<fw::Image>());
    selectTran = fw::Handle<fw::SceneObject>(Part(cell, "imgSelect"));
    unknowTran = fw::Handle<fw::SceneObject>(Part(cell, "imgUnknow"));
    equipTran = fw::Handle<fw::SceneObject>(Part(cell, "bgOK"));
    if (fw::Button* b = btnClick.Get())
        b->onClick().AddListener(fw::Listener<>(this, &ShopItemView::OnClick));
}

ShopItemView::~ShopItemView() {
    if (fw::Button* b = btnClick.Get())
        b->onClick().RemoveListener(fw::Listener<>(this, &ShopItemView::OnClick));
}

fw::Transform* ShopItemView::Tran() const {
    fw::SceneObject* o = itemGo.Get();
    return o ? o->transform() : nullptr;
}

void ShopItemView::SetData(ShopItemInfo* info) {
    shopItemInfo = info;
    if (fw::SceneObject* o = itemGo.Get()) o->SetActive(true);
    Refresh();
    SetSelect(false);
}

void ShopItemView::ClearData() {
    shopItemInfo = nullptr;
    if (fw::SceneObject* o = itemGo.Get()) o->SetActive(false);
}

bool ShopItemView::CanShow() const {
    return shopItemInfo && shopItemInfo->refShop->SkinId < ShopMgr::Instance().MaxLevel();
}

void ShopItemView::Refresh() {
    if (!shopItemInfo) return;
    const int skinId = shopItemInfo->refShop->SkinId;
    Util::SetSprite(imgIcon.Get(), fmt::format("Skin_{0}", skinId), "UI/Skin", false);
    const ShopItemState state = shopItemInfo->itemState;
    // Only a locked skin can be unknown: one in use or unlocked always shows its icon.
    const bool unknown = state == ShopItemState::Lock && !CanShow();
    if (fw::Image* icon = imgIcon.Get()) icon->gameObject()->SetActive(!unknown);
    SetShown(equipTran, state == ShopItemState::InUse);
    SetShown(unknowTran, unknown);
}

void ShopItemView::SetSelect(bool selected) {
    SetShown(selectTran, selected);
}

void ShopItemView::RefreshEquip() {
    SetShown(equipTran, shopItemInfo && shopItemInfo->itemState == ShopItemState::InUse);
}

void ShopItemView::OnClick() {
    if (!shopItemInfo) return;
    if (fw::Transform* t = Tran()) ToolMgr::Instance().Spring(t);
    if (shopItemInfo->itemState == ShopItemState::CanUse)
        ShopMgr::Instance().SetUseItemId(shopItemInfo->refShop->SkinId);
    Send::SendMsg(SendType::ClickItem, {this});
}
