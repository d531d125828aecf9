#pragma once
// Reading component fields from prefab JSON. Each reader leaves `out` unchanged when the field
// is absent, and writes an error line naming the field (and the content file being read, see
// JsonFieldSource) when it has the wrong shape or a value the type cannot hold: a number beyond
// a float (1e308, 3.5e38) or an int, which would otherwise become an infinity or wrap. The
// caller's value stays, so a bad field falls back to its default.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace fw {

/// While one lives, the readers' error lines name `source` (the content file being read);
/// scopes nest, the innermost wins.
class JsonFieldSource {
  public:
    explicit JsonFieldSource(const std::string& source);
    ~JsonFieldSource();
    JsonFieldSource(const JsonFieldSource&) = delete;
    JsonFieldSource& operator=(const JsonFieldSource&) = delete;
    /// The innermost source, "" outside every scope.
    static const std::string& Current();

  private:
    std::string previous_;  // the source of the enclosing scope
};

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
