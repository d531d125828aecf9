/*
 * Loads an image's fields on top of those of Graphic and can size the element to its sprite.
 * Fields missing from the JSON keep their current values.
 */
#include "engine/ui/Image.h"

#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace fw {

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* r = rectTransform()) {
        // Bringing the anchors together makes the size delta the full size; with stretched anchors
        // it would be added to the span between them.
        r->SetAnchorMax(r->anchorMin());
        r->SetSizeDelta(sprite_->size);
    }
}

void Image::Load(const nlohmann::json& j) {
    Graphic::Load(j);
    std::string s;
    if (ReadField(j, "sprite", s)) {
        // Splits at the last slash, so "A/B/c" is sprite "c" in group "A/B", and a path without a
        // slash is all name.
        auto slash = s.find_last_of('/');
        std::string group = slash == std::string::npos ? "" : s.substr(0, slash);
        std::string name = slash == std::string::npos ? s : s.substr(slash + 1);
        sprite_ = Sprites::Load(group, name);
        // A failed lookup also clears any earlier sprite, leaving a plain rectangle.
        if (!sprite_) Log::ErrorF("Image: sprite \"{}\" not found; drawn without a sprite", s);
    }
    if (ReadField(j, "imageType", s)) {
        if (s == "Simple")
            type_ = Type::Simple;
        else if (s == "Sliced")
            type_ = Type::Sliced;
        else if (s == "Filled")
            type_ = Type::Filled;
        else
            Log::ErrorF("Image: unknown type \"{}\"; Simple used", s);
    }
    if (ReadField(j, "fillMethod", s)) {
        if (s == "Horizontal")
            fillMethod_ = FillMethod::Horizontal;
        else if (s == "Vertical")
            fillMethod_ = FillMethod::Vertical;
        else if (s == "Radial360")
            fillMethod_ = FillMethod::Radial360;
        else
            Log::ErrorF("Image: unknown fillMethod \"{}\"; Radial360 used", s);
    }
    float f = fillAmount_;
    // The setter clamps, so a loaded 1.3 becomes 1.
    if (ReadField(j, "fillAmount", f)) SetFillAmount(f);
    ReadField(j, "fillOrigin", fillOrigin_);
    ReadField(j, "fillClockwise", fillClockwise_);
    ReadField(j, "preserveAspect", preserveAspect_);
}

}  // namespace fw
