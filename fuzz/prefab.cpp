// The prefab loader with every engine and game component type registered: any text as a prefab
// file, built under an inactive parent, so that each component reads its fields from the input
// (no lifecycle hook runs: those belong to a level in play, not to the loader).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/JsonText.h"
#include "engine/scene/SceneObject.h"
#include "game/boot/GameBoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<fw::Engine> engine = [] {
        fw::Log::SetConsoleEnabled(false);
        auto e = std::make_unique<fw::Engine>(FLATWALK_CONTENT_DIR);
        GameBoot::RegisterComponents();
        return e;
    }();
    const nlohmann::json node = fw::ParseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (node.is_discarded()) return 0;
    fw::Scene& scene = engine->scene();
    fw::SceneObject* holder = scene.CreateObject("FuzzHolder");
    holder->SetActive(false);
    engine->resources().InstantiateNode(node, scene, holder->transform(), "fuzz");
    scene.DestroyAll();
    return 0;
}
