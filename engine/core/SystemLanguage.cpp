/*
 * Resolves the device language from a pinned value or, failing that, from the locale environment.
 * The first variable that is set and not empty is lowered, stripped of codeset and modifier, and
 * split into language and region. Chinese is decided by region, and other codes go through a
 * table. The pin is one process-wide value that the set, clear and get functions share.
 */
#include "engine/core/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

namespace fw {
namespace {

// Built on first use, so a caller running during static initialization still finds it constructed.
// An empty optional means nothing is pinned.
std::optional<SystemLanguage>& Pinned() {
    static std::optional<SystemLanguage> p;
    return p;
}

struct Entry {
    const char* code;  // ISO 639-1
    SystemLanguage language;
};

// Several codes may share a language: "nb", "nn" and "no" give Norwegian. "zh" has no row because
// LanguageFromLocale settles it by region first. Codes must be lower case, since they are compared
// with lowered text.
constexpr Entry kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
};

// Indexed by the enum's numeric value, so the order must match SystemLanguage exactly: Afrikaans
// is 0, Arabic 1, and Unknown comes last.
constexpr const char* kNames[] = {"Afrikaans",
                                  "Arabic",
                                  "Basque",
                                  "Belarusian",
                                  "Bulgarian",
                                  "Catalan",
                                  "Chinese",
                                  "Czech",
                                  "Danish",
                                  "Dutch",
                                  "English",
                                  "Estonian",
                                  "Faroese",
                                  "Finnish",
                                  "French",
                                  "German",
                                  "Greek",
                                  "Hebrew",
                                  "Hungarian",
                                  "Icelandic",
                                  "Indonesian",
                                  "Italian",
                                  "Japanese",
                                  "Korean",
                                  "Latvian",
                                  "Lithuanian",
                                  "Norwegian",
                                  "Polish",
                                  "Portuguese",
                                  "Romanian",
                                  "Russian",
                                  "SerboCroatian",
                                  "Slovak",
                                  "Slovenian",
                                  "Spanish",
                                  "Swedish",
                                  "Thai",
                                  "Turkish",
                                  "Ukrainian",
                                  "Vietnamese",
                                  "ChineseSimplified",
                                  "ChineseTraditional",
                                  "Hindi",
                                  "Unknown"};
// Stops the build when an entry is added on one side only. It compares sizes, so two swapped names
// would still compile.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(SystemLanguage::Unknown) + 1);

std::string Lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // and a plain char can be negative for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

const char* ToString(SystemLanguage language) {
    // A negative value becomes a huge size_t, so the single upper bound test rejects both ends.
    auto i = static_cast<size_t>(language);
    return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "Unknown";
}

SystemLanguage LanguageFromLocale(const std::string& locale) {
    std::string l = Lower(locale);
    // Drop ".codeset" and "@modifier"; keep "ll" and "_CC".
    auto cut = l.find_first_of(".@");
    if (cut != std::string::npos) l.resize(cut);
    // Tested after the cut, so "C.UTF-8" has already become "c" and counts as English.
    if (l.empty() || l == "c" || l == "posix") return SystemLanguage::English;
    auto sep = l.find_first_of("_-");
    // "pt_BR.UTF-8" arrives as "pt_br" and gives "pt" and "br". Without a separator sep is npos,
    // and substr takes the whole text as the language.
    std::string lang = l.substr(0, sep);
    std::string region = sep == std::string::npos ? "" : l.substr(sep + 1);
    if (lang == "zh") {
        // The region is compared whole: "zh-Hant" gives "hant" and so Traditional, while a bare
        // "zh" or an unlisted region gives plain Chinese.
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
            return SystemLanguage::ChineseTraditional;
        if (region == "cn" || region == "sg" || region == "hans") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    for (const Entry& e : kCodes)
        if (lang == e.code) return e.language;
    return SystemLanguage::Unknown;
}

SystemLanguage GetSystemLanguage() {
    // Tests whether a pin exists, not its value, so a pinned Unknown is returned as well.
    if (Pinned()) return *Pinned();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first non-empty variable decides, even if it parses to Unknown: LC_ALL=xx with
        // LANG=de_DE gives Unknown, not German.
        if (v && *v) return LanguageFromLocale(v);
    }
    return SystemLanguage::English;
}

void SetSystemLanguage(SystemLanguage language) {
    Pinned() = language;
}

void ClearSystemLanguage() {
    Pinned().reset();
}

}  // namespace fw
