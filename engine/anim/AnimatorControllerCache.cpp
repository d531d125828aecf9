/*
 * Looks a controller up by path and, on a miss, reads its text, parses it and has
 * AnimatorController::FromJson build the object to be shared.
 */
#include "engine/anim/AnimatorControllerCache.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/log/Log.h"
#include "engine/resources/JsonText.h"

namespace fw {

std::shared_ptr<const AnimatorController> AnimatorControllerCache::Load(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    std::optional<std::string> text = engine_.resources().LoadText(path);
    if (!text) {
        Log::ErrorF("animation controller \"{}\" not found", path);
        return nullptr;
    }
    nlohmann::json j = ParseJson(*text);
    if (j.is_discarded()) {
        Log::ErrorF("animation controller \"{}\" is not valid JSON", path);
        return nullptr;
    }
    auto controller = AnimatorController::FromJson(j, path);
    // Both failure exits return before this, so no null is stored. A controller with skipped
    // entries is.
    cache_[path] = controller;
    return controller;
}

}  // namespace fw
