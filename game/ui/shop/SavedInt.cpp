#include "game/ui/shop/SavedInt.h"

#include "engine/log/Log.h"
#include "game/frame/LocalSave.h"

int SavedIntAtLeast(const std::string& key, int defaultValue, int minValue) {
    const int value = LocalSave::GetInt(key, defaultValue);
    return value < minValue ? defaultValue : value;
}

int ReadSavedInt(const std::string& key, int defaultValue, const std::string& owner, int minValue) {
    int value = LocalSave::GetInt(key, defaultValue);
    if (value < minValue) {
        fw::Log::Error(owner + ": saved " + key + " holds " + std::to_string(value) + ", below " +
                       std::to_string(minValue) + "; using " + std::to_string(defaultValue));
        return defaultValue;
    }
    // A key of another type reads as the caller's default: a second, different default tells it
    // apart from a stored int that happens to equal the first.
    if (value == defaultValue && LocalSave::HasKey(key) &&
        LocalSave::GetInt(key, defaultValue + 1) != value) {
        std::string text = LocalSave::GetString(key, "");
        std::string shown =
            text.empty() ? std::string("a value that is not a whole number") : "\"" + text + "\"";
        fw::Log::Error(owner + ": saved " + key + " holds " + shown + "; using " +
                       std::to_string(defaultValue));
    }
    return value;
}
