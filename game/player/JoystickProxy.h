#pragma once
// JoystickProxy: the on-screen joystick of the in-level HUD ("Root/Joystick" of MainWindow). The
// HUD calls it from its touch handlers; it turns the press and the drag into the stick vector and
// moves the stick graphics: the whole stick jumps under the finger on a press, the knob ("center")
// follows the drag inside the ring ("BG") and the stick returns to its resting place on release.
//
// Coordinates: pointer positions are screen pixels from the bottom left; the knob's position is
// in local UI units of the joystick root. The ring's radius is `limitDir` knob widths.
//
// Prefab fields: "limitDir" (number, default 1).

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

class JoystickProxy : public fw::Component {
  public:
    fw::Handle<fw::RectTransform> rectTr;    // the joystick root's own rectangle
    fw::Vector2 defaultLocalPos;             // the root's anchored position at set-up: the rest place
    fw::Handle<fw::Image> imgBG;             // "BG": the ring
    fw::Handle<fw::Image> imgCenter;         // "center": the knob
    fw::Handle<fw::RectTransform> rtBG;      // rectangle of "BG"
    fw::Handle<fw::RectTransform> rtCenter;  // rectangle of "center"
    fw::Vector2 centerSize;                  // the knob's size at set-up, UI units
    fw::Vector2 firstPos;                    // screen position of the current press, pixels
    fw::Vector2 inputPos;                    // screen position of the latest drag, pixels
    float limitDir = 1;                      // travel radius of the knob, in knob widths

    /// Set-up, once by the HUD: takes the root's rectangle and anchored position, the ring and
    /// the knob (missing ones: an error line each), the knob's size, and sizes the ring to a
    /// radius of limitDir knob widths.
    void InitCtrl();
    /// A press at `data.position`: the stick jumps under the finger and the knob is centred.
    /// Returns (0, 0).
    fw::Vector2 CtrlDown(const fw::PointerEventData& data);
    /// The local position (z 0) in the stick's parent of the screen point `screen` (pixels from
    /// the bottom left) on an overlay canvas; without a parent, ToolMgr::ScreenToUI(screen).
    fw::Vector3 UnderFinger(const fw::Vector2& screen) const;
    /// A drag to `data.position`: returns the stick vector (length at most 1) of the offset from
    /// the press and places the knob.
    fw::Vector2 CtrlDrag(const fw::PointerEventData& data);
    /// The release: the stick goes back to its rest place with the knob centred. Returns (0, 0).
    fw::Vector2 CtrlUp(const fw::PointerEventData& data);
    /// The stick vector of an `offset` from the press (screen pixels): the offset in ring radii
    /// (r = centerSize.x x limitDir), clamped onto the unit circle once outside the ring; places
    /// the knob at that point of the ring. A radius of 0 or less (or not a number) gives (0, 0)
    /// with the knob centred, logged once.
    fw::Vector2 GetCenterDir(const fw::Vector2& offset);
    /// Window hooks of the HUD; the joystick has nothing to do in them.
    void OnPreOpen() {}
    void OnOpen() {}
    void InitMsg() {}
    void ClearMsg() {}

    /// Reads "limitDir".
    void Load(const nlohmann::json& fields) override;

  private:
    /// Places the knob at `local` (UI units of the root); nothing without a knob.
    void PlaceKnob(const fw::Vector2& local);

    bool reportedBadRadius_ = false;  // the degenerate-radius line is written once
};
