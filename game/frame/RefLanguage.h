#pragma once
// One row of the language table (refdata/language): a text key and its Chinese translation.
// The key itself is the English text. The game does not load this table at start-up, so every
// look-up falls back to the key.

#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/SystemLanguage.h"
#include "game/frame/OrderedMap.h"
#include "game/frame/RefBase.h"

class RefLanguage : public RefBase {
  public:
    std::string Key;  // the row's key, also the English text
    std::string CN;   // Chinese text

    /// Every loaded row by Key, in table order.
    static inline OrderedMap<std::string, std::shared_ptr<RefLanguage>> cacheMap;
    /// The current language; English at start.
    static inline fw::SystemLanguage curLang = fw::SystemLanguage::English;

    /// "Key".
    std::string GetFirstKeyName() const override { return "Key"; }
    /// Reads Key and CN; also sets the current language to the device's.
    void LoadByLine(const Row& row, int rowLine) override;

    /// The text for `key` in the current language ("\n" written as backslash-n becomes a line
    /// break); "" for an empty key or a row without text; the key itself, with the log line
    /// "error RefLanguage key:<key>", when no row has it.
    static std::string GetValue(const std::string& key);
    /// GetValue(key) used as a format string with "{0}", "{1}" ... placeholders. A text whose
    /// placeholders do not match the arguments is returned unformatted, with an error line.
    template <class... A>
    static std::string GetValueParam(const std::string& key, const A&... args);

    /// The current language.
    static fw::SystemLanguage CurLang() { return curLang; }
    /// Sets the current language (logs "Set Language :<name>") and sends LangChange, so that
    /// texts shown through the language table refresh.
    static void CurLang(fw::SystemLanguage language);
};

template <class... A>
std::string RefLanguage::GetValueParam(const std::string& key, const A&... args) {
    std::string text = GetValue(key);
    try {
        return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error& e) {
        fw::Log::ErrorF("RefLanguage: text of key {} does not take its arguments ({})", key, e.what());
        return text;
    }
}
