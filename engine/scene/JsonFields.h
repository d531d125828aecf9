#pragma once
// Reading component fields from prefab JSON. Each reader leaves `out` unchanged when the field
// is absent, and writes an error line naming the field when it has the wrong shape.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace fw {

/// Reads a bool/int/float/string field; false when absent or malformed.
bool ReadField(const nlohmann::json& j, const char* key, bool& out);
bool ReadField(const nlohmann::json& j, const char* key, int& out);
bool ReadField(const nlohmann::json& j, const char* key, float& out);
bool ReadField(const nlohmann::json& j, const char* key, std::string& out);
/// Vectors are arrays [x, y] / [x, y, z] / [x, y, z, w].
bool ReadField(const nlohmann::json& j, const char* key, Vector2& out);
bool ReadField(const nlohmann::json& j, const char* key, Vector3& out);
bool ReadField(const nlohmann::json& j, const char* key, Vector4& out);
/// Colours are "#RRGGBB[AA]" or [r, g, b(, a)] in [0, 1].
bool ReadField(const nlohmann::json& j, const char* key, Color& out);
/// Parses a JSON value (not a field) as a vector; false when malformed.
bool ParseVector(const nlohmann::json& v, Vector3& out);

}  // namespace fw
