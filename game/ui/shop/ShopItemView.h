#pragma once
// One cell of the shop list: a copy of the window's template cell showing one skin. Its look
// follows the item's state (in use, usable, revealed but locked, unknown); a tap pulses it, puts
// an unlocked skin in use and tells the window (ClickItem [this cell]).
//
// Children of the cell: "imgIcon" (the skin's icon "UI/Skin/Skin_<id>"), "imgSelect" (the
// selection frame), "imgUnknow" (the cover of a skin not revealed yet), "bgOK" (the in-use mark).
// The cell's own Button takes the tap.

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace fw {
class Button;
class Image;
class Transform;
}  // namespace fw

class ShopItemInfo;

class ShopItemView {
  public:
    /// Finds the cell's parts and binds its button; a missing part is an error line and is skipped.
    explicit ShopItemView(fw::SceneObject* cell);
    /// Unbinds the button.
    ~ShopItemView();
    ShopItemView(const ShopItemView&) = delete;
    ShopItemView& operator=(const ShopItemView&) = delete;

    fw::Handle<fw::SceneObject> itemGo;      // the cell
    ShopItemInfo* shopItemInfo = nullptr;    // the item shown; null while the cell is unused
    fw::Handle<fw::Button> btnClick;         // the cell's own button
    fw::Handle<fw::Image> imgIcon;           // "imgIcon"
    fw::Handle<fw::SceneObject> selectTran;  // "imgSelect": the selection frame
    fw::Handle<fw::SceneObject> unknowTran;  // "imgUnknow": the unknown-skin cover
    fw::Handle<fw::SceneObject> equipTran;   // "bgOK": the in-use mark

    /// The cell's transform; null once it is gone.
    fw::Transform* Tran() const;
    /// The cell (the run trace names a ClickItem by it).
    fw::SceneObject* gameObject() const { return itemGo.Get(); }

    /// Shows the cell with `info`, refreshes its look and hides the selection frame.
    void SetData(ShopItemInfo* info);
    /// Empties and hides the cell.
    void ClearData();
    /// The look for the item's state and MaxLevel (icon, in-use mark, unknown cover).
    void Refresh();
    /// The skin is revealed: its skin id is below ShopMgr.MaxLevel.
    bool CanShow() const;
    /// Shows or hides the selection frame.
    void SetSelect(bool selected);
    /// Shows the in-use mark exactly when the item is in use.
    void RefreshEquip();
    /// The tap: pulse, put an unlocked skin in use, send ClickItem [this].
    void OnClick();
};
