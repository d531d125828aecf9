#pragma once
// A darkening mask shared by the windows that ask for one: placed directly behind the window it
// serves while that window is open, inactive and free for reuse afterwards. Masks are made by
// WindowMgr from the "WindowMask" asset and never destroyed.

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/WindowEnums.h"

class MaskItemView {
  public:
    /// Wraps the mask's scene object (a copy of the mask asset).
    explicit MaskItemView(fw::SceneObject* itemGO);

    /// The mask's scene object; null if it was destroyed.
    fw::SceneObject* ItemGO() const { return itemGO_.Get(); }
    /// Free (None) or behind a window (Use).
    UIMaskState State = UIMaskState::None;

    /// Puts the mask directly behind `window` on the window's canvas and marks it in use.
    void SetData(fw::Transform* window);
    /// Marks the mask free and hides it; it stays where it is until reused.
    void ClearData();

  private:
    fw::Handle<fw::SceneObject> itemGO_;
};
