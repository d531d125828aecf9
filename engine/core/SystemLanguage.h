#pragma once
// The device's language, as the platform reports it. Desktop and headless runs read the locale
// environment (LC_ALL, LC_MESSAGES, LANG); tests and the harness may pin it.

#include <string>

namespace fw {

/// Languages the platform can report; Unknown when the locale names none of them.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};

/// The member's name ("English", "ChineseSimplified"); "Unknown" for a value out of range.
const char* ToString(SystemLanguage language);
/// The device's language: the pinned one if set, else parsed from the locale environment
/// ("zh_CN.UTF-8" is ChineseSimplified, "de_DE" German, "C"/"POSIX"/unset English).
SystemLanguage GetSystemLanguage();
/// Pins the value GetSystemLanguage returns (tests, harness).
void SetSystemLanguage(SystemLanguage language);
/// Forgets a pinned value; the environment is read again.
void ClearSystemLanguage();
/// The language a POSIX locale name names ("pt_BR.UTF-8" is Portuguese); Unknown when unknown.
SystemLanguage LanguageFromLocale(const std::string& locale);

}  // namespace fw
