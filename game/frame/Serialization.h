#pragma once
// JSON forms of lists and dictionaries for the local save, written compactly with the fields in
// declaration order:
//   Serialization<T>              {"target":[1,2]}
//   Serialization<TKey, TValue>   {"keys":[...],"values":[...]}   (the dictionary itself is not written)
//
// Reading is strict about shape and element types: a string that is not such an object, or
// whose elements do not fit T (a text in an int list, an int beyond 32 bits), gives an error
// line and an empty result, never an exception. A member that is absent or null reads as an
// empty list. Enums are written as their underlying integer. Floats that are not finite are
// written as null (JSON has no NaN) and read back as NaN.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace SerializationDetail {

/// Error line for a string that is not the expected JSON form; `what` names the value.
void ReportMalformed(const std::string& what, const std::string& text, const std::string& reason);
/// Error line for a key that appears twice in a dictionary's "keys".
void ReportDuplicateKey(const std::string& what, const std::string& keyJson);

/// Parses `text` as a JSON object; null (after an error line) when it is not one.
nlohmann::json ParseObject(const std::string& text, const std::string& what);

/// One element from JSON; false when it does not fit T (out is then unspecified).
template <class T>
bool ReadElement(const nlohmann::json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadElement(j, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // Range-checked: a cast of an out-of-range number would be undefined.
        if (j.is_number_unsigned()) {
            std::uint64_t v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            std::int64_t v = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                    return false;
            } else {
                if (v < 0 ||
                    static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return false;
            }
            out = static_cast<T>(v);
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_null()) {
            out = std::numeric_limits<T>::quiet_NaN();
            return true;
        }
        if (!j.is_number()) return false;
        double d = j.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // Halfway between FLT_MAX and the next power of two: everything below rounds to a
            // finite float (the shortest text of FLT_MAX, 3.4028235e+38, lies above FLT_MAX).
            if (std::fabs(d) >= 0x1.ffffffp127) return false;
        }
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    } else {
        // Types with their own nlohmann from_json.
        try {
            out = j.get<T>();
            return true;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }
}

/// The double whose shortest decimal form is the float's own, so 0.1f is written as 0.1.
double FloatForJson(float f);

/// One element as JSON.
template <class T>
nlohmann::ordered_json WriteElement(const T& v) {
    if constexpr (std::is_enum_v<T>)
        return nlohmann::ordered_json(static_cast<std::underlying_type_t<T>>(v));
    else if constexpr (std::is_same_v<T, float>)
        return std::isfinite(v) ? nlohmann::ordered_json(FloatForJson(v)) : nlohmann::ordered_json(nullptr);
    else if constexpr (std::is_floating_point_v<T>)
        return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
    else
        return nlohmann::ordered_json(v);
}

/// Compact text; invalid UTF-8 in strings is replaced rather than thrown.
std::string Dump(const nlohmann::ordered_json& j);

/// Reads `member` of `object` as a list of T into `out`; absent or null is empty. False (with
/// `reason` set) when it is not an array or an element does not fit.
template <class T>
bool ReadArray(const nlohmann::json& object, const char* member, std::vector<T>& out, std::string& reason) {
    out.clear();
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_array()) {
        reason = std::string("\"") + member + "\" is not an array";
        return false;
    }
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        T v{};
        if (!ReadElement((*it)[i], v)) {
            reason = std::string("\"") + member + "\"[" + std::to_string(i) +
                     "] = " + (*it)[i].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                     " does not fit the element type";
            out.clear();
            return false;
        }
        out.push_back(std::move(v));
    }
    return true;
}

/// `list` as a JSON array.
template <class T>
nlohmann::ordered_json WriteArray(const std::vector<T>& list) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const T& v : list) a.push_back(WriteElement(v));
    return a;
}

}  // namespace SerializationDetail

template <class... T>
class Serialization;

/// A list with a JSON form.
template <class T>
class Serialization<T> {
  public:
    std::vector<T> target;  // the list

    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

    /// {"target":[...]} without whitespace.
    std::string ToJson() const {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        j["target"] = SerializationDetail::WriteArray(target);
        return SerializationDetail::Dump(j);
    }

    /// The list in `json`; an empty list with an error line naming `what` when malformed.
    static Serialization FromJson(const std::string& json, const std::string& what = "list") {
        Serialization s;
        nlohmann::json j = SerializationDetail::ParseObject(json, what);
        if (j.is_null()) return s;
        std::string reason;
        if (!SerializationDetail::ReadArray(j, "target", s.target, reason))
            SerializationDetail::ReportMalformed(what, json, reason);
        return s;
    }
};

/// A dictionary with a JSON form: parallel lists of keys and values.
template <class TKey, class TValue>
class Serialization<TKey, TValue> {
  public:
    std::vector<TKey> keys;         // written as "keys"
    std::vector<TValue> values;     // written as "values"; the i-th value belongs to the i-th key
    std::map<TKey, TValue> target;  // the dictionary (not written)

    Serialization() = default;
    explicit Serialization(std::map<TKey, TValue> dictionary) : target(std::move(dictionary)) {}

    /// Fills `keys` and `values` from `target` in its order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    /// Builds `target` from the first n pairs, n the smaller list count (surplus entries of the
    /// longer list are ignored). A key that repeats keeps its first pair, with an error line.
    void OnAfterDeserialize(const std::string& what = "dictionary") {
        target.clear();
        size_t n = keys.size() < values.size() ? keys.size() : values.size();
        for (size_t i = 0; i < n; ++i) {
            if (!target.emplace(keys[i], values[i]).second)
                SerializationDetail::ReportDuplicateKey(
                    what, SerializationDetail::Dump(SerializationDetail::WriteElement(keys[i])));
        }
    }

    /// {"keys":[...],"values":[...]} without whitespace (fills keys and values first).
    std::string ToJson() {
        OnBeforeSerialize();
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        j["keys"] = SerializationDetail::WriteArray(keys);
        j["values"] = SerializationDetail::WriteArray(values);
        return SerializationDetail::Dump(j);
    }

    /// The dictionary in `json`; empty with an error line naming `what` when malformed.
    static Serialization FromJson(const std::string& json, const std::string& what = "dictionary") {
        Serialization s;
        nlohmann::json j = SerializationDetail::ParseObject(json, what);
        if (j.is_null()) return s;
        std::string reason;
        if (!SerializationDetail::ReadArray(j, "keys", s.keys, reason) ||
            !SerializationDetail::ReadArray(j, "values", s.values, reason)) {
            SerializationDetail::ReportMalformed(what, json, reason);
            s.keys.clear();
            s.values.clear();
            return s;
        }
        s.OnAfterDeserialize(what);
        return s;
    }
};
