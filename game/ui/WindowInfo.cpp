/*
 * Fills a window's settings from the JSON fields of its asset. Each field is optional: one that is
 * absent leaves the member's default standing. Enumerations go through ReadEnum, which takes a
 * name or a number, and a negative time is refused with an error line.
 */
#include "game/ui/WindowInfo.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"

namespace {

// Reads an enumeration field given by member name or by number. Numbers outside the names are
// kept as they are (the window system reports what it cannot use).
template <class E, size_t N>
void ReadEnum(const nlohmann::json& j, const char* key, const char* const (&names)[N], E& out) {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    if (v.is_number_integer()) {
        out = static_cast<E>(v.get<int>());
        return;
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        for (size_t i = 0; i < N; ++i)
            if (s == names[i]) {
                // The position in the name table is the enumeration value: "Scale" sits at index 2
                // and becomes OpenAnimType::Scale.
                out = static_cast<E>(static_cast<int>(i));
                return;
            }
    }
    // Reached by unknown names and by other JSON types, such as 1.5 or true.
    fw::Log::ErrorF("WindowInfo: \"{}\" has no usable value ({}); default kept", key, v.dump());
}

// Both tables must keep the order of their enumerations in WindowEnums.h, since only the index is
// stored.
const char* const kWindowTypes[] = {"Normal", "Modal", "Tips", "System"};
const char* const kAnimTypes[] = {"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};

}  // namespace

void WindowInfo::Load(const nlohmann::json& j) {
    ReadEnum(j, "windowType", kWindowTypes, windowType);
    ReadEnum(j, "openAnimType", kAnimTypes, openAnimType);
    ReadEnum(j, "closeAnimType", kAnimTypes, closeAnimType);
    // Read into a local first, so that -1 is reported and leaves 0.3 in place.
    float t = animTime;
    if (fw::ReadField(j, "animTime", t)) {
        if (t >= 0)
            animTime = t;
        else
            fw::Log::ErrorF("WindowInfo: animTime {} is negative; {} kept", t, animTime);
    }
    fw::ReadField(j, "closeOnEmpty", closeOnEmpty);
    fw::ReadField(j, "mask", mask);
    fw::ReadField(j, "defaultPos", defaultPos);
    fw::ReadField(j, "openPos", openPos);
    fw::ReadField(j, "group", group);
}
