/*
 * Applies texts, sprites, scales and listeners to engine objects behind null guards, and fills
 * format strings. SetText takes its string from RefLanguage, while SetTextFormat passes its format
 * through FormatText, the one routine here with parsing of its own. The two Missing functions only
 * write the error lines for the RequireChild template in the header.
 */
#include "game/util/Util.h"

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/LocalAssetMgr.h"
#include "game/frame/RefLanguage.h"

void Util::SetText(fw::Text* text, const std::string& key) {
    if (text) text->SetText(RefLanguage::GetValue(key));
}

std::string Util::FormatText(const std::string& format, const BoxedArgs& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and reads no
        // argument. A single '}' falls through to the next test and is copied.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        size_t close = format.find('}', i);
        std::string inner = close == std::string::npos ? "" : format.substr(i + 1, close - i - 1);
        // Cuts at the first ':' or ',', so "{0:N2}" and "{0,5}" both ask for argument 0. Without a
        // closing brace inner is empty and the placeholder counts as bad.
        std::string number = inner.substr(0, inner.find_first_of(":,"));
        bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
        // The number is converted only when it is all digits, since std::stoul throws on other
        // text; otherwise the index is set just past the last argument.
        size_t index = digits ? std::stoul(number) : args.size();
        if (!digits || index >= args.size()) {
            fw::Log::ErrorF("SetTextFormat: \"{}\" has a placeholder without an argument", format);
            // The bad placeholder is copied as it stands and parsing resumes after its '}'. With
            // no '}' left, the whole rest is copied and the loop ends.
            out += format.substr(i, close == std::string::npos ? std::string::npos : close - i + 1);
            if (close == std::string::npos) break;
            i = close;
            continue;
        }
        nlohmann::json v = args[index].Render();
        // Strings are taken out directly because dump would put them in quotes; other values use
        // their JSON text, such as 12 or true.
        out += v.is_string() ? v.get<std::string>() : v.dump();
        i = close;
    }
    return out;
}

void Util::SetTextFormat(fw::Text* text, const std::string& format, const BoxedArgs& args) {
    if (text) text->SetText(FormatText(format, args));
}

void Util::SetSprite(fw::Image* image, const std::string& spriteName, const std::string& atlasName,
                     bool setNative) {
    if (!image) return;
    auto sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) fw::Log::Error("Sprite is null " + atlasName + "/" + spriteName);
    image->SetSprite(sprite);
    if (setNative) image->SetNativeSize();
}

void Util::SetScale(fw::Transform* transform, float scale) {
    if (transform) transform->SetLocalScale({scale, scale, scale});
}

void Util::AddListener(fw::EventTrigger* trigger, fw::EventTriggerType type,
                       const fw::EventTrigger::Callback& action) {
    if (trigger) trigger->AddListener(type, action);
}

void Util::RemoveListener(fw::EventTrigger* trigger, fw::EventTriggerType type,
                          const fw::EventTrigger::Callback& action) {
    if (trigger) trigger->RemoveListener(type, action);
}

// Uses root without a null test, which holds because RequireChild returns before this for a null
// root.
void Util::MissingChild(fw::SceneObject* root, const std::string& path, const char* owner) {
    fw::Log::ErrorF("{}: {} has no child \"{}\"", owner, root->name(), path);
}

void Util::MissingComponent(fw::SceneObject* root, const std::string& path, const char* owner,
                            const char* typeName) {
    fw::Log::ErrorF("{}: \"{}\" of {} has no {}", owner, path, root->name(), typeName);
}
