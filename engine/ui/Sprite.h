#pragma once
// Sprites by sprite group and name, from content/Atlas/<group>/.
//
// A sprite is either a bitmap, the PNG file "<name>.png" of its group's folder (only its size is
// read here; the renderer decodes the pixels from `file`), or a vector icon, an entry of the
// group's "atlas.json":
//
//   { "sprites": { "coin_08": { "size": [64, 64], "shapes": [ ... ] } } }
//
// whose shapes the renderer draws (see content/Atlas/README.md for the shape vocabulary). A PNG file
// wins over an atlas entry of the same name. Lookups are cached per engine.

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace fw {

struct Sprite {
    enum class Kind { Bitmap, Vector };
    std::string group;  // sprite group ("UI", "UI/Skin")
    std::string name;   // name within the group
    Kind kind = Kind::Bitmap;
    Vector2 size;           // pixels (the native size)
    std::string file;       // absolute path of the PNG file (Bitmap)
    nlohmann::json vector;  // the atlas entry (Vector)
};

class Sprites : public EngineService {
  public:
    explicit Sprites(Engine& engine) : engine_(engine) {}

    /// The sprite `name` of `group` from the current engine's content; null when there is none
    /// or its file is unreadable (that case logs). Missing sprites are not logged here: callers
    /// log with their own texts.
    static std::shared_ptr<const Sprite> Load(const std::string& group, const std::string& name);
    /// As Load, on this engine's content.
    std::shared_ptr<const Sprite> Find(const std::string& group, const std::string& name);
    /// Forgets cached sprites (content reload, tests).
    void ClearCache();

    /// Width and height of a PNG file from its header; false when the file is no PNG.
    static bool ReadPngSize(const std::string& path, int& width, int& height);

  private:
    const nlohmann::json* AtlasOf(const std::string& group);

    Engine& engine_;
    std::map<std::string, std::shared_ptr<const Sprite>> cache_;  // "group/name"; null = missing
    std::map<std::string, nlohmann::json> atlases_;               // parsed atlas.json per group
};

}  // namespace fw
