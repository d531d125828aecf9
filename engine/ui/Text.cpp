/*
 * Fills a text element from its prefab fields, after Graphic has read its own.
 */
#include "engine/ui/Text.h"

#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"

namespace fw {

namespace {
// The order must match TextAnchor, because Load casts the index: "MiddleCenter" at 4 becomes
// TextAnchor::MiddleCenter.
const char* kAnchorNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                              "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}

void Text::Load(const nlohmann::json& j) {
    Graphic::Load(j);
    ReadField(j, "text", text_);
    int size = fontSize_;
    // Goes through the setter, which raises 0 or a negative size to 1.
    if (ReadField(j, "fontSize", size)) SetFontSize(size);
    std::string a;
    if (ReadField(j, "alignment", a)) {
        bool found = false;
        for (int i = 0; i < 9; ++i)
            if (a == kAnchorNames[i]) {
                alignment_ = static_cast<TextAnchor>(i);
                found = true;
            }
        if (!found) Log::ErrorF("Text: unknown alignment \"{}\"; UpperLeft used", a);
    }
}

}  // namespace fw
