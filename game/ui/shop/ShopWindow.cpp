/*
 * Keeps the shop cells in step with ShopMgr's item list and turns taps into wearing, buying or
 * unlocking by video. InitCtrl finds the controls, OnPreOpen fills them, and InitMsg and ClearMsg
 * attach and detach the same listeners. A tapped cell arrives as a ClickItem message and becomes
 * curSelectItem, which ShowBtn and the button handlers read. A purchase and a video reward both
 * finish in AfterUnlock. ShopMgr owns the items and the cells only point at them, so a cell's
 * shopItemInfo is read again after calls that can rebuild the list.
 */
#include "game/ui/shop/ShopWindow.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/frame/LocalAssetMgr.h"
#include "game/frame/MsgTable.h"
#include "game/frame/Send.h"
#include "game/ui/VellMsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/shop/CurrencyMgr.h"
#include "game/ui/shop/ShopItemInfo.h"
#include "game/ui/shop/ShopMgr.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"

namespace {

constexpr const char* kTemplatePath = "Scroll/Lines/Item";
constexpr const char* kNotReady = "Please wait, AD not ready";

fw::Transform* TransformAt(fw::SceneObject* root, const char* path) {
    fw::Transform* t = root->transform()->Find(path);
    if (!t) fw::Log::ErrorF("ShopWindow: no {}", path);
    return t;
}

void SetShown(fw::Button* b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}

bool IsShown(const fw::Component* c) {
    return c && c->gameObject()->activeSelf();
}

/// The description of the node at `path` ("a/b/c", by child names) below a prefab's root node.
const nlohmann::json* NodeAt(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* node = &root;
    size_t start = 0;
    // For "Scroll/Lines/Item" the passes take "Scroll" (start 0, end 6), "Lines" (start 7, end 12)
    // and "Item" (start 13, no slash, so the loop ends). Because of `<=`, an empty path or a
    // trailing slash still gets a pass, which looks for a child whose name is empty or absent.
    while (start <= path.size()) {
        const size_t end = path.find('/', start);
        const std::string name =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const nlohmann::json* next = nullptr;
        // find() on a JSON value that is not an object gives end(), so a malformed node counts as
        // having no children.
        if (auto it = node->find("children"); it != node->end() && it->is_array())
            for (const nlohmann::json& child : *it)
                if (child.is_object() && child.value("name", "") == name) {
                    // Among siblings of the same name the first one wins.
                    next = &child;
                    break;
                }
        if (!next) return nullptr;
        node = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return node;
}

// The bus subscriptions while the window is open, in registration order (InitMsg, ClearMsg).
const MsgTable<ShopWindow> kMessages = {
    {SendType::UseItemChange, Listen<&ShopWindow::OnRefreshList>},
    {SendType::UnLockItemSuccess, Listen<&ShopWindow::OnRefreshList>},
    {SendType::ClickItem, Listen<&ShopWindow::OnClickItem>},
    {SendType::GoldChange, Listen<&ShopWindow::OnGoldChange>},
};

}  // namespace

void ShopWindow::InitCtrl() {
    fw::SceneObject* root = gameObject();
    if (fw::Transform* t = TransformAt(root, kTemplatePath)) itemPrefab = t->gameObject();
    transListParent = TransformAt(root, "Scroll/Lines");
    btnGrayTran = TransformAt(root, "btnGet/unable");
    btnClose = Util::GetChildControl<fw::Button>(root, "btnClose");
    btnGet = Util::GetChildControl<fw::Button>(root, "btnGet");
    btnAD = Util::GetChildControl<fw::Button>(root, "btnAD");
    txtPrice = Util::GetChildControl<fw::Text>(root, "btnGet/Text");
    txtGold = Util::GetChildControl<fw::Text>(root, "bgCoin/Text");
    itemsTran = Util::GetChildControl<fw::RectTransform>(root, "Scroll/Lines");
    // This loop only reports; a missing control stays null and the methods below test for it. The
    // nodes fetched through TransformAt are left out because that helper has already logged them.
    for (auto [control, path] : {std::pair<const void*, const char*>{btnClose, "btnClose"},
                                 {btnGet, "btnGet"},
                                 {btnAD, "btnAD"},
                                 {txtPrice, "btnGet/Text"},
                                 {txtGold, "bgCoin/Text"}})
        if (!control) fw::Log::ErrorF("ShopWindow: no control at {}", path);
    if (itemPrefab) itemPrefab->SetActive(false);
    // The trace can ask for the state when the window no longer exists; the handle then reads null
    // and the provider answers with a JSON null.
    fw::Handle<ShopWindow> self(this);
    stateProvider_ = fw::Trace::AddStateProvider("shop", [self] {
        const ShopWindow* w = self.Get();
        return w ? w->TraceState() : nlohmann::json(nullptr);
    });
}

void ShopWindow::OnDestroy() {
    if (stateProvider_) fw::Trace::RemoveStateProvider(stateProvider_);
    // Zero stands for no registration, so a repeated call does not remove the provider twice.
    stateProvider_ = 0;
    itemProxyList.clear();  // unbinds the cells' buttons while they still exist
}

void ShopWindow::OnPreOpen() {
    // Goes first because it creates and fills the cells that the RefreshEquip loop below walks
    // over.
    RefreshList();
    HideBtn();
    for (auto& cell : itemProxyList) cell->RefreshEquip();
    RefreshGold();
    curSelectItem = nullptr;
    // Only y goes back to the top of the list; x keeps its current value.
    if (itemsTran) itemsTran->SetAnchoredPosition({itemsTran->anchoredPosition().x, kListTop});
}

void ShopWindow::InitMsg() {
    RegisterAll(kMessages, this);
    // ClearMsg finds these listeners again by building them from the same object and method, so a
    // change to one of the two functions needs the same change in the other.
    if (btnClose) btnClose->onClick().AddListener(fw::Listener<>(this, &ShopWindow::OnBtnCloseClick));
    if (btnGet) btnGet->onClick().AddListener(fw::Listener<>(this, &ShopWindow::OnBtnGetClick));
    if (btnAD) btnAD->onClick().AddListener(fw::Listener<>(this, &ShopWindow::OnBtnADClick));
}

void ShopWindow::ClearMsg() {
    UnregisterAll(kMessages, this);
    if (btnClose) btnClose->onClick().RemoveListener(fw::Listener<>(this, &ShopWindow::OnBtnCloseClick));
    if (btnGet) btnGet->onClick().RemoveListener(fw::Listener<>(this, &ShopWindow::OnBtnGetClick));
    if (btnAD) btnAD->onClick().RemoveListener(fw::Listener<>(this, &ShopWindow::OnBtnADClick));
}

// ---- the list

ShopItemView* ShopWindow::MakeCell(int index) {
    if (!transListParent) return nullptr;
    // The template's own description: a copy made later looks as the template was authored,
    // whatever the template object went through since.
    auto prefab = LocalAssetMgr::Instance().Load_UI("ShopWindow");
    const nlohmann::json* node = prefab ? NodeAt(prefab->root, kTemplatePath) : nullptr;
    if (!node) {
        fw::Log::ErrorF("ShopWindow: the asset has no template cell {}; the list stays short", kTemplatePath);
        return nullptr;
    }
    fw::Engine& e = fw::Engine::Current();
    fw::SceneObject* cell = e.resources().InstantiateNode(*node, e.scene(), transListParent, prefab->path);
    if (!cell) return nullptr;
    // Names count from 1: index 0 becomes "Item_1".
    cell->SetName("Item_" + std::to_string(index + 1));
    // The vector holds owning pointers, so its growth moves the pointers and not the cells;
    // curSelectItem and the returned pointer stay valid.
    itemProxyList.push_back(std::make_unique<ShopItemView>(cell));
    return itemProxyList.back().get();
}

// Cells are reused by position and stay in the vector when the list shrinks. With 3 cells and 5
// items, cells 0 to 2 get new data and 3 and 4 are made; with 5 cells and 3 items, cells 3 and 4
// are emptied.
void ShopWindow::RefreshList() {
    ShopMgr& shop = ShopMgr::Instance();
    const size_t count = shop.itemInfoList.size();
    for (size_t i = 0; i < count; ++i) {
        ShopItemView* cell =
            i < itemProxyList.size() ? itemProxyList[i].get() : MakeCell(static_cast<int>(i));
        // MakeCell appends at the end, so going on after a failure would break the match between
        // cell index and item index: if 3 failed and 4 succeeded, item 4 would sit in slot 3.
        if (!cell) break;
        cell->SetData(shop.itemInfoList[i].get());
    }
    for (size_t i = count; i < itemProxyList.size(); ++i) itemProxyList[i]->ClearData();
    // The selection points into the cells; an emptied cell is no selection.
    if (curSelectItem && !curSelectItem->shopItemInfo) curSelectItem = nullptr;
    if (transListParent)
        if (auto* grid = transListParent->gameObject()->GetComponent<fw::GridLayoutGroup>()) grid->Arrange();

    fw::Transform* holder = gameObject()->transform()->Find("Character/Char");
    if (!holder) fw::Log::Error("ShopWindow: no Character/Char; the preview stays empty");
    // Whatever the previous preview showed is dropped here, so callers choose a skin after this
    // call. The new ModelView is built before the assignment destroys the old one, so both exist
    // briefly on the same holder.
    modelView = std::make_unique<ModelView>(holder ? holder->gameObject() : nullptr);
    modelView->SetData();
}

void ShopWindow::RefreshItems() {
    for (auto& item : ShopMgr::Instance().itemInfoList) item->Refresh();
}

void ShopWindow::RefreshSelect() {
    for (auto& cell : itemProxyList) {
        // With no selection the comparison fails for every cell, which clears all the frames.
        cell->SetSelect(cell.get() == curSelectItem);
        cell->RefreshEquip();
    }
}

ShopItemView* ShopWindow::CellOf(int itemId) {
    // Emptied cells have no item and are passed over.
    for (auto& cell : itemProxyList)
        if (cell->shopItemInfo && cell->shopItemInfo->refShop->ItemId == itemId) return cell.get();
    return nullptr;
}

void ShopWindow::RefreshGold() {
    if (txtGold) txtGold->SetText(ToolMgr::ACNum(CurrencyMgr::Instance().Gold(), false, 3));
}

void ShopWindow::ShowBtn() {
    if (!curSelectItem || !curSelectItem->shopItemInfo) return;
    SetShown(btnAD, true);
    SetShown(btnGet, true);
    const int price = curSelectItem->shopItemInfo->refShop->Param;
    if (txtPrice) txtPrice->SetText(ToolMgr::ACNum(price, false, 3));
    // The comparison is strict: at a price of 500, a balance of 500 leaves the cover off and 499
    // puts it on. The cover does not decide the purchase; BuyItem does.
    if (btnGrayTran) btnGrayTran->gameObject()->SetActive(CurrencyMgr::Instance().Gold() < price);
}

void ShopWindow::HideBtn() {
    SetShown(btnAD, false);
    SetShown(btnGet, false);
}

// ---- messages

void ShopWindow::OnRefreshList() {
    RefreshList();
}

void ShopWindow::OnGoldChange() {
    // The grey cover follows the balance only when a cell is tapped again.
    RefreshGold();
}

void ShopWindow::OnClickItem(const BoxedArgs& objs) {
    auto* cell = Unbox<ShopItemView*>(objs, 0);
    if (!cell || !cell->shopItemInfo) return;
    // Set before the wear below, whose UseItemChange message runs RefreshList, so that the rebuild
    // can drop the selection if this cell is emptied.
    curSelectItem = cell;
    ShopItemInfo* info = cell->shopItemInfo;
    // Wearing goes by SkinId, while buying and unlocking go by ItemId; the two are not
    // interchangeable.
    if (info->itemState == ShopItemState::CanUse) ShopMgr::Instance().SetUseItemId(info->refShop->SkinId);
    // Brings the item states up to date before the lock test below reads them.
    RefreshItems();
    // The wear above rebuilt the list: the cell is the same object, its item may be refreshed.
    if (curSelectItem != cell || !cell->shopItemInfo) return;
    const bool revealed = cell->CanShow();
    if (cell->shopItemInfo->itemState == ShopItemState::Lock && revealed)
        ShowBtn();
    else
        HideBtn();
    // A revealed skin is previewed even while locked. This has to follow the wear, because the
    // rebuild replaces modelView.
    if (revealed && modelView) modelView->ShowSkin(cell->shopItemInfo->refShop->SkinId);
    RefreshSelect();
}

// ---- buttons

void ShopWindow::OnBtnCloseClick() {
    WindowMgr::Instance().CloseWindow<ShopWindow>();
}

void ShopWindow::OnBtnGetClick() {
    // The pop answers the tap itself, so it plays even when nothing is bought.
    if (btnGet) ToolMgr::Instance().Spring(btnGet->transform());
    if (!curSelectItem || !curSelectItem->shopItemInfo) return;
    ShopItemInfo* info = curSelectItem->shopItemInfo;
    // The payment and the unlock are one step of the save (BuyItem); short of coins, nothing.
    if (!ShopMgr::Instance().BuyItem(info->refShop->ItemId)) return;
    AfterUnlock();
}

void ShopWindow::OnBtnADClick() {
    VellGames::AdManager* ads = VellGames::AdManager::Instance();
    // Checked before the selection, so the tip appears even with no cell selected.
    if (!ads || !ads->IsRewardADReady()) {
        if (VellMsgTipWindow* tip = VellMsgTipWindow::Instance()) tip->ShowTip(kNotReady);
        return;
    }
    if (!curSelectItem || !curSelectItem->shopItemInfo) return;
    // The item is fixed now: the reward unlocks what the player asked for, not what happens to
    // be selected when it arrives.
    const int itemId = curSelectItem->shopItemInfo->refShop->ItemId;
    fw::Handle<ShopWindow> self(this);
    ads->ShowRewardAD("unlockSkin", [self, itemId] {
        if (ShopWindow* w = self.Get()) {
            w->SuccessAD_UnlockSkin(itemId);
            return;
        }
        // The window is gone (end of the run): the reward is still the player's.
        ShopMgr::Instance().TryUnLockItem(itemId);
    });
}

void ShopWindow::SuccessAD_UnlockSkin(int itemId) {
    ShopMgr& shop = ShopMgr::Instance();
    // An unknown id stops here, before anything is unlocked.
    if (!shop.GetItemInfo(itemId)) {
        fw::Log::Error("iteminfo is null:" + std::to_string(itemId));
        return;
    }
    // Every item is refreshed with the unlock, so the skin worn before is no longer in use
    // even when the window is closed and does not refresh them itself.
    shop.TryUnLockItem(itemId);
    if (!hasOpen) return;  // unlocked and worn; the list is rebuilt at the next open
    // Looked up by id because the selection may have changed while the video ran. If no cell shows
    // the item this is null, which the steps in AfterUnlock accept.
    curSelectItem = CellOf(itemId);
    AfterUnlock();
}

// The order matters: RefreshList creates a new modelView, so SetSkin comes after it, and the items
// are refreshed before RefreshSelect updates the cells' marks. The buttons go last, as the item
// just unlocked is no longer for sale.
void ShopWindow::AfterUnlock() {
    RefreshList();
    RefreshItems();
    if (modelView) modelView->SetSkin();
    RefreshSelect();
    HideBtn();
}

nlohmann::json ShopWindow::TraceState() const {
    nlohmann::json cells = nlohmann::json::array();
    for (const auto& cell : itemProxyList) {
        // Emptied cells are left out, so the array can be shorter than itemProxyList.
        if (!cell->shopItemInfo) continue;
        // Counterpart of IsShown for handles: an object that is gone counts as not shown.
        auto shown = [](const fw::Handle<fw::SceneObject>& h) {
            const fw::SceneObject* o = h.Get();
            return o && o->activeSelf();
        };
        cells.push_back({{"item", cell->shopItemInfo->refShop->ItemId},
                         {"state", static_cast<int>(cell->shopItemInfo->itemState)},
                         {"icon", IsShown(cell->imgIcon.Get())},
                         {"inUse", shown(cell->equipTran)},
                         {"unknown", shown(cell->unknowTran)},
                         {"selected", shown(cell->selectTran)}});
    }
    // A missing text or preview is written as null, whereas a missing button or cover reads as
    // false, the same as a hidden one.
    return {{"open", hasOpen},
            {"cells", cells},
            {"selected", curSelectItem && curSelectItem->shopItemInfo
                             ? nlohmann::json(curSelectItem->shopItemInfo->refShop->ItemId)
                             : nlohmann::json(nullptr)},
            {"btnGet", IsShown(btnGet)},
            {"btnAD", IsShown(btnAD)},
            {"grey", btnGrayTran && btnGrayTran->gameObject()->activeSelf()},
            {"price", txtPrice ? nlohmann::json(txtPrice->text()) : nlohmann::json(nullptr)},
            {"gold", txtGold ? nlohmann::json(txtGold->text()) : nlohmann::json(nullptr)},
            {"preview", modelView ? nlohmann::json(modelView->ShownSkin()) : nlohmann::json(nullptr)}};
}
