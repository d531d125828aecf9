/*
 * Holds the non-template half of the JSON save forms: parsing, error lines, compact output and
 * float conversion. ParseObject signals failure with a null value, which both FromJson functions
 * test before they read a member, so bad text ends as an empty result.
 */
#include "game/frame/Serialization.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/resources/JsonText.h"

namespace SerializationDetail {
namespace {

// The start of a bad string for the log, quoted (and with invalid UTF-8 replaced).
std::string Excerpt(const std::string& text) {
    // The cut counts bytes and may split a multi-byte character; the replace handler below keeps
    // dump from throwing on the torn end.
    constexpr size_t kMax = 80;
    std::string head = text.size() > kMax ? text.substr(0, kMax) : text;
    std::string quoted = nlohmann::json(head).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > kMax ? quoted + "..." : quoted;
}

}  // namespace

void ReportMalformed(const std::string& what, const std::string& text, const std::string& reason) {
    fw::Log::Error("Serialization: malformed JSON for " + what + " (" + reason + "): " + Excerpt(text) +
                   "; the result is empty");
}

void ReportDuplicateKey(const std::string& what, const std::string& keyJson) {
    fw::Log::Error("Serialization: key " + keyJson + " appears twice in " + what +
                   "; the first pair is kept");
}

nlohmann::json ParseObject(const std::string& text, const std::string& what) {
    std::string why;
    nlohmann::json j = fw::ParseJson(text, &why);
    if (j.is_discarded()) {
        ReportMalformed(what, text, why);
        return nullptr;
    }
    // The text "null" parses without error but is no object, so it is reported here too.
    if (!j.is_object()) {
        ReportMalformed(what, text, "not a JSON object");
        return nullptr;
    }
    return j;
}

std::string Dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

double FloatForJson(float f) {
    // Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives
    // the double 0.1. The value must be finite, since "nan" does not parse; WriteElement checks
    // that first.
    return nlohmann::json::parse(fmt::format("{}", f)).get<double>();
}

}  // namespace SerializationDetail
