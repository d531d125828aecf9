#pragma once
// The one way our code reads JSON text (content, save lists, solutions): it never throws. A
// syntax error, a number beyond a double's range ("1e400") or anything else the parser objects to
// comes back as a discarded value with the reason, for the caller's error line.

#include <string>

#include <nlohmann/json.hpp>

namespace fw {

/// `text` parsed; on any failure a discarded value (`is_discarded()`), with the parser's reason
/// in `*why` when given.
nlohmann::json ParseJson(const std::string& text, std::string* why = nullptr) noexcept;

}  // namespace fw
