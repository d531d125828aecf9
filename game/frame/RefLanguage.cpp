/*
 * Reads language rows and turns a key into display text, choosing the column by curLang.
 */
#include "game/frame/RefLanguage.h"

#include "game/frame/Send.h"

void RefLanguage::LoadByLine(const Row& row, int rowLine) {
    RefBase::LoadByLine(row, rowLine);
    CurLang(fw::GetSystemLanguage());
    Key = GetString("Key");
    CN = GetString("CN");
}

std::string RefLanguage::GetValue(const std::string& key) {
    if (key.empty()) return std::string();
    const auto* row = cacheMap.Find(key);
    if (!row) {
        fw::Log::Info("error RefLanguage key:" + key);
        return key;
    }
    bool chinese = curLang == fw::SystemLanguage::Chinese || curLang == fw::SystemLanguage::ChineseSimplified;
    const std::string& raw = chinese ? (*row)->CN : (*row)->Key;
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // Needs a following character, so a lone backslash at the end is copied as it is. The four
        // characters a, backslash, n, b become three: a, line break, b.
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += raw[i];
        }
    }
    return text;
}

void RefLanguage::CurLang(fw::SystemLanguage language) {
    fw::Log::Info(std::string("Set Language :") + fw::ToString(language));
    // Set before the message goes out, so a listener calling GetValue gets the new language.
    curLang = language;
    Send::SendMsg(SendType::LangChange);
}
