/*
 * Builds resource paths from short content names, loads them through the current engine and logs
 * an error for each failure. The three template loaders share LoadTemplate and differ only in path
 * prefix and message, while sprites come from fw::Sprites and table text goes to a callback.
 */
#include "game/frame/LocalAssetMgr.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

// Having no current engine gives the same null and error line as a missing template. `path` is
// appended directly to `failure`, so the message must end with its own space.
LocalAssetMgr::PrefabPtr LocalAssetMgr::LoadTemplate(const std::string& path, const char* failure) {
    fw::Engine* engine = fw::Engine::TryCurrent();
    PrefabPtr prefab = engine ? engine->resources().LoadPrefab(path) : nullptr;
    if (!prefab) fw::Log::Error(failure + path);
    return prefab;
}

LocalAssetMgr::PrefabPtr LocalAssetMgr::Load_Prefab(const std::string& name) {
    return LoadTemplate("Prefab/" + name, "Failed Load_UIPrefab from ");
}

LocalAssetMgr::PrefabPtr LocalAssetMgr::Load_UI(const std::string& name) {
    return LoadTemplate(std::string(basic_ui) + "Win_" + name, "Failed UIPrb_Local from ");
}

LocalAssetMgr::PrefabPtr LocalAssetMgr::Load_UIPrefab(const std::string& name) {
    return LoadTemplate(std::string(basic_ui) + "Prefab/" + name, "Failed Load_UIPrefab from ");
}

std::shared_ptr<const fw::Sprite> LocalAssetMgr::Load_UISprite(const std::string& pack,
                                                               const std::string& name) {
    auto sprite = fw::Sprites::Load(pack, name);
    if (!sprite) fw::Log::Error("Load_UISprite: sprite = Atlas/" + pack + "/" + name + ", failed!");
    return sprite;
}

void LocalAssetMgr::Load_RefData(const std::string& name,
                                 const std::function<void(const TextAsset*)>& callback) {
    const std::string path = basic_refdata + name;
    fw::Engine* engine = fw::Engine::TryCurrent();
    std::optional<std::string> text = engine ? engine->resources().LoadText(path) : std::nullopt;
    if (!text) {
        fw::Log::Error("Failed Load_RefData from " + path);
        // The callback runs on failure too, so it must accept null.
        if (callback) callback(nullptr);
        return;
    }
    // The prefix guarantees a slash. The asset is named by the last path part: "refdata/shop"
    // gives "shop".
    auto slash = path.find_last_of('/');
    TextAsset asset{path.substr(slash + 1), std::move(*text)};
    if (callback) callback(&asset);
}
