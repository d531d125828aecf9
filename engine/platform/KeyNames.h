#pragma once
// The names keys go by in the engine's input (lower case, as SDL names them: "left", "a",
// "escape", "f11", "space"), for checking a name that comes from a script or a timeline.

#include <string>

namespace fw {

/// True when `name` (any letter case) names a key of the keyboard; false for "" and unknown names.
bool IsKeyName(const std::string& name);

}  // namespace fw
