#include "game/player/JoystickProxy.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"
#include "game/util/ToolMgr.h"
#include "game/util/Util.h"

void JoystickProxy::Load(const nlohmann::json& fields) {
    Component::Load(fields);
    fw::ReadField(fields, "limitDir", limitDir);
}

void JoystickProxy::InitCtrl() {
    fw::RectTransform* own = gameObject()->GetComponent<fw::RectTransform>();
    if (!own) fw::Log::ErrorF("JoystickProxy: {} has no RectTransform", gameObject()->name());
    rectTr = fw::Handle<fw::RectTransform>(own);
    if (own) defaultLocalPos = own->anchoredPosition();
    imgBG =
        fw::Handle<fw::Image>(Util::RequireChild<fw::Image>(gameObject(), "BG", "JoystickProxy", "Image"));
    imgCenter = fw::Handle<fw::Image>(
        Util::RequireChild<fw::Image>(gameObject(), "center", "JoystickProxy", "Image"));
    rtBG = fw::Handle<fw::RectTransform>(
        Util::RequireChild<fw::RectTransform>(gameObject(), "BG", "JoystickProxy", "RectTransform"));
    rtCenter = fw::Handle<fw::RectTransform>(
        Util::RequireChild<fw::RectTransform>(gameObject(), "center", "JoystickProxy", "RectTransform"));
    if (fw::RectTransform* c = rtCenter.Get()) centerSize = c->size();
    if (fw::RectTransform* bg = rtBG.Get())
        bg->SetSizeDelta({2 * limitDir * centerSize.x, 2 * limitDir * centerSize.y});
}

fw::Vector2 JoystickProxy::CtrlDown(const fw::PointerEventData& data) {
    firstPos = data.position;
    transform()->SetLocalPosition(UnderFinger(firstPos));
    return GetCenterDir({0, 0});
}

fw::Vector3 JoystickProxy::UnderFinger(const fw::Vector2& screen) const {
    // An overlay canvas's world coordinates are screen pixels, so the parent's own inverse
    // transform finds the point under the finger whatever the canvas's scale, the safe-area
    // shift of the HUD's root or a resize since start-up. ToolMgr::ScreenToUI assumes a canvas
    // 750 units wide centred on the screen, which holds at the design aspect only.
    const fw::Transform* parent = transform()->parent();
    if (!parent) return fw::Vector3(ToolMgr::ScreenToUI(screen));
    const fw::Vector3 local = parent->InverseTransformPoint({screen.x, screen.y, 0});
    return {local.x, local.y, 0};
}

fw::Vector2 JoystickProxy::CtrlDrag(const fw::PointerEventData& data) {
    inputPos = data.position;
    return GetCenterDir(data.position - firstPos);
}

fw::Vector2 JoystickProxy::CtrlUp(const fw::PointerEventData&) {
    if (fw::RectTransform* r = rectTr.Get()) r->SetAnchoredPosition(defaultLocalPos);
    return GetCenterDir({0, 0});
}

fw::Vector2 JoystickProxy::GetCenterDir(const fw::Vector2& offset) {
    const float r = centerSize.x * limitDir;
    if (!(r > 0)) {
        // A knob of no width or a ring of no radius: there is no ring to measure the drag
        // against, and dividing by it would send NaN on to the character.
        if (!reportedBadRadius_) {
            fw::Log::ErrorF(
                "JoystickProxy: ring radius {} (knob width {} x limitDir {}) is not above 0; the "
                "stick reads (0, 0)",
                r, centerSize.x, limitDir);
            reportedBadRadius_ = true;
        }
        PlaceKnob({0, 0});
        return {0, 0};
    }
    fw::Vector2 v{offset.x / r, offset.y / r};
    const fw::Vector2 n = v.normalized();
    // Clamping each axis to the unit vector's keeps v inside the ring and is v itself within it.
    v.x = fw::Mathf::Clamp(v.x, -std::fabs(n.x), std::fabs(n.x));
    v.y = fw::Mathf::Clamp(v.y, -std::fabs(n.y), std::fabs(n.y));
    // Both axes scale by the knob's width, so a tall knob still travels on a circle.
    PlaceKnob({v.x * limitDir * centerSize.x, v.y * limitDir * centerSize.x});
    return v;
}

void JoystickProxy::PlaceKnob(const fw::Vector2& local) {
    if (fw::RectTransform* c = rtCenter.Get()) c->transform()->SetLocalPosition({local.x, local.y, 0});
}
