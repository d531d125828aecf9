#pragma once
// The skin shop: one cell per shop row (copies of the template cell "Scroll/Lines/Item"), the
// coin balance, a 3D preview of the selected skin, and the buy and video buttons for a revealed
// skin that is still locked. Tapping an unlocked skin wears it at once (the character and every
// flat figure change with UseItemChange).
//
// Controls below the window root: "Scroll/Lines" (the cells' parent and the scrolled content),
// "Scroll/Lines/Item" (the template, hidden at creation), "btnClose", "btnGet" with "btnGet/Text"
// (the price) and "btnGet/unable" (the grey cover shown while the balance is short), "btnAD",
// "bgCoin/Text" (the balance) and "Character/Char" (the preview models).
//
// A video unlocks the skin that was selected when it was asked for, whatever the selection is
// when the reward arrives; the ad layer keeps taps away from the window until then.

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/frame/BoxedArgs.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/shop/ModelView.h"
#include "game/ui/shop/ShopItemView.h"

namespace fw {
class Button;
class RectTransform;
class Text;
class Transform;
}  // namespace fw

class ShopWindow : public BaseWindowWrapper<ShopWindow> {
  public:
    /// The content's anchored y at the top of the list (canvas units).
    static constexpr float kListTop = -406.0f;

    std::vector<std::unique_ptr<ShopItemView>> itemProxyList;  // the cells made so far, in list order
    fw::SceneObject* itemPrefab = nullptr;                     // "Scroll/Lines/Item": the template cell
    fw::Transform* transListParent = nullptr;                  // "Scroll/Lines": parent of the cells
    fw::Transform* btnGrayTran = nullptr;                      // "btnGet/unable": the grey cover
    std::unique_ptr<ModelView> modelView;                      // the preview of "Character/Char"
    fw::Button* btnClose = nullptr;                            // "btnClose"
    fw::Button* btnGet = nullptr;                              // "btnGet": buy for coins
    fw::Button* btnAD = nullptr;                               // "btnAD": unlock for a video
    fw::Text* txtPrice = nullptr;                              // "btnGet/Text"
    fw::Text* txtGold = nullptr;                               // "bgCoin/Text"
    ShopItemView* curSelectItem = nullptr;                     // the selected cell; none at open
    fw::RectTransform* itemsTran = nullptr;                    // "Scroll/Lines": the scrolled content

    // Window hooks.
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;
    void OnDestroy() override;

    /// Gives the i-th cell the i-th item (copying the template for cells not made yet), hides
    /// the cells beyond the items, and makes a fresh preview showing the skin in use.
    void RefreshList();
    /// Shows the buy and video buttons for the selected cell: its price, and the grey cover while
    /// the balance is below it.
    void ShowBtn();
    /// Hides the buy and video buttons.
    void HideBtn();
    /// The coin balance, abbreviated ("1.5K").
    void RefreshGold();
    /// The selection frame on the selected cell only, and every cell's in-use mark.
    void RefreshSelect();

    // Messages heard while open.
    void OnRefreshList();                     ///< UseItemChange, UnLockItemSuccess
    void OnClickItem(const BoxedArgs& objs);  ///< ClickItem [ShopItemView*]
    void OnGoldChange();                      ///< GoldChange

    // Buttons.
    void OnBtnCloseClick();
    void OnBtnGetClick();
    void OnBtnADClick();
    /// The video's reward: unlocks item `itemId` (the one selected when the video was asked for)
    /// and, while the window is open, shows it as the buy does.
    void SuccessAD_UnlockSkin(int itemId);

  private:
    /// A new cell: a copy of the template under transListParent; null when the template's
    /// description cannot be found (an error line).
    ShopItemView* MakeCell(int index);
    /// The buy's and the video's common end: rebuild, refresh, preview, selection, buttons.
    void AfterUnlock();
    /// Refresh() of every item of ShopMgr.
    static void RefreshItems();
    /// The cell showing item `itemId`; null when none does.
    ShopItemView* CellOf(int itemId);
    /// The run trace's final "shop" part: each cell's look, the buttons and the preview.
    nlohmann::json TraceState() const;

    int stateProvider_ = 0;
};
