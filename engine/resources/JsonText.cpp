#include "engine/resources/JsonText.h"

#include <exception>

namespace fw {

nlohmann::json ParseJson(const std::string& text, std::string* why) noexcept {
    // Parsing with exceptions on is what gives the reason; every exception ends here, whichever
    // of nlohmann's kinds (parse_error, out_of_range for a number too large) or out of memory.
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        if (why) *why = e.what();
    } catch (...) {
        if (why) *why = "unknown error";
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace fw
