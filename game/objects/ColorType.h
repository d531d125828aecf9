#pragma once
// The colour that ties a floor button to its laser door and its fence, read from the letters
// "R", "Y" and "C" in the objects' names.

#include <string>

enum class ColorType : int {
    Red = 0,
    Cyan = 1,
    Yellow = 2,
};

/// The colour named by `name`: tested for "R" (Red), then "Y" (Yellow), then "C" (Cyan), each
/// match overwriting the previous one, case-sensitive; `initial` when none matches. So "RC" is
/// Cyan, "RY" Yellow, and a name with none of the three keeps `initial`.
inline ColorType ColorOf(const std::string& name, ColorType initial = ColorType::Red) {
    ColorType c = initial;
    if (name.find('R') != std::string::npos) c = ColorType::Red;
    if (name.find('Y') != std::string::npos) c = ColorType::Yellow;
    if (name.find('C') != std::string::npos) c = ColorType::Cyan;
    return c;
}
