#include "engine/core/ProcessSettings.h"

#include <clocale>
#include <locale>

#include "engine/log/Log.h"

namespace fw {

bool ProcessSettings::SetCulture(const std::string& name) {
    // The game formats every number with "." itself (fmt, integer to_chars); the locale is only
    // pinned for third-party parsing. A culture with a "," decimal point would need the game's
    // own formatting to follow it, which nothing asks for, so such names are refused.
    if (!name.empty() && name != "en-US") {
        Log::Error("culture " + name + " is not supported; keeping " +
                   (currentCulture.empty() ? std::string("the invariant culture") : currentCulture));
        return false;
    }
    currentCulture = name;
    currentUICulture = name;
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(std::locale::classic());
    return true;
}

}  // namespace fw
