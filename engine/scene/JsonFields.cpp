/*
 * Reads typed values out of JSON objects, checking shape and range on the way. An absent key gives
 * false silently, while a bad value goes through one shared helper that logs it and also gives
 * false, so the result alone doesn't tell the two apart. Floats, vectors and colour arrays share
 * one finite-number check. The source named in the log is a file-wide string that scope objects
 * set and restore.
 */
#include "engine/scene/JsonFields.h"

#include <cmath>
#include <limits>

#include "engine/log/Log.h"

namespace fw {
namespace {

std::string g_source;  // see JsonFieldSource; content is read on the main thread only

bool Bad(const char* key, const char* want, const nlohmann::json& v) {
    // The replace handler substitutes invalid UTF-8; the default one would throw while the error
    // is being reported.
    const std::string dumped = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (g_source.empty())
        Log::ErrorF("content field \"{}\": expected {}, got {}", key, want, dumped);
    else
        Log::ErrorF("content field \"{}\": expected {}, got {} (in {})", key, want, dumped, g_source);
    return false;
}

// A JSON number as a float, false when it is beyond the float range (it would be an infinity).
bool FiniteFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Compared as a double before narrowing: 3.5e38 is finite here but above the largest float,
    // about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// Demands exactly n elements, and n may be at most 4, the size of the local buffer. Values are
// copied out only after all have passed, so [1, 2, "x"] changes nothing.
bool ParseFloats(const nlohmann::json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    float f[4];
    for (size_t i = 0; i < n; ++i)
        if (!FiniteFloat(v[i], f[i])) return false;
    for (size_t i = 0; i < n; ++i) out[i] = f[i];
    return true;
}

}  // namespace

// Saves the enclosing name before replacing it, so scopes must end in reverse order of creation,
// as local variables do.
JsonFieldSource::JsonFieldSource(const std::string& source) : previous_(g_source) {
    g_source = source;
}

JsonFieldSource::~JsonFieldSource() {
    g_source = previous_;
}

const std::string& JsonFieldSource::Current() {
    return g_source;
}

bool ReadField(const nlohmann::json& j, const char* key, bool& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    const auto& v = j[key];
    if (!v.is_boolean()) return Bad(key, "true or false", v);
    out = v.get<bool>();
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, int& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    const auto& v = j[key];
    // A number written as 2.0 is stored as floating point and refused here, though its value is
    // whole.
    if (!v.is_number_integer()) return Bad(key, "an integer", v);
    // The parser keeps non-negative integers as unsigned, so each kind is compared in its own
    // 64-bit type: 4294967295 is refused rather than wrapping to -1.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                          : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                v.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return Bad(key, "an integer within the int range", v);
    out = v.get<int>();
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, float& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    const auto& v = j[key];
    float f = 0;
    if (!FiniteFloat(v, f)) return Bad(key, "a number within the float range", v);
    out = f;
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, std::string& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    const auto& v = j[key];
    if (!v.is_string()) return Bad(key, "a string", v);
    out = v.get<std::string>();
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, Vector2& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    float f[2];
    if (!ParseFloats(j[key], f, 2)) return Bad(key, "[x, y] within the float range", j[key]);
    out = {f[0], f[1]};
    return true;
}

bool ParseVector(const nlohmann::json& v, Vector3& out) {
    float f[3];
    if (!ParseFloats(v, f, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, Vector3& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    if (!ParseVector(j[key], out)) return Bad(key, "[x, y, z] within the float range", j[key]);
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, Vector4& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    float f[4];
    if (!ParseFloats(j[key], f, 4)) return Bad(key, "[x, y, z, w] within the float range", j[key]);
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool ReadField(const nlohmann::json& j, const char* key, Color& out) {
    if (!j.is_object() || !j.contains(key)) return false;
    const auto& v = j[key];
    if (v.is_string()) {
        if (Color::FromHex(v.get<std::string>(), out)) return true;
        return Bad(key, "\"#RRGGBB\" or \"#RRGGBBAA\"", v);
    }
    float f[4] = {1, 1, 1, 1};
    // Three numbers give an alpha of 1. A three-element array with a bad entry falls through,
    // fails the four-element parse on its length and ends in the error.
    if (v.is_array() && v.size() == 3 && ParseFloats(v, f, 3)) {
        out = {f[0], f[1], f[2], 1};
        return true;
    }
    if (ParseFloats(v, f, 4)) {
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return Bad(key, "a colour", v);
}

}  // namespace fw
