#pragma once
// Content by resource path from the engine's resource store, synchronously. Every load gives an
// empty result with an error line when nothing of the expected kind is at the path.

#include <functional>
#include <memory>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/frame/Singleton.h"
#include "game/frame/TextAsset.h"

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
  public:
    static constexpr const char* basic_ui = "ui/";
    static constexpr const char* basic_refdata = "refdata/";
    static constexpr const char* basic_music = "Sound/";

    using PrefabPtr = std::shared_ptr<const fw::Prefab>;

    /// The template at "Prefab/" + name; null with "Failed Load_UIPrefab from <path>" if missing.
    PrefabPtr Load_Prefab(const std::string& name);
    /// The window template at "ui/Win_" + name; null with "Failed UIPrb_Local from <path>".
    PrefabPtr Load_UI(const std::string& name);
    /// The UI template at "ui/Prefab/" + name; null with "Failed Load_UIPrefab from <path>".
    PrefabPtr Load_UIPrefab(const std::string& name);
    /// The sprite `name` of the pack `pack` ("Atlas/{pack}/{name}": a PNG file or an entry of the
    /// pack's atlas.json); null with "Load_UISprite: sprite = <path>, failed!" when missing.
    std::shared_ptr<const fw::Sprite> Load_UISprite(const std::string& pack, const std::string& name);
    /// Loads the text asset at "refdata/" + name and calls `callback` with it at once; with null
    /// (after "Failed Load_RefData from <path>") when it is missing. The asset lives for the call.
    void Load_RefData(const std::string& name, const std::function<void(const TextAsset*)>& callback);

  private:
    PrefabPtr LoadTemplate(const std::string& path, const char* failure);
};
