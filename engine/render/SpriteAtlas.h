#pragma once
// Sprite groups from content: every PNG file in "Atlas/<group>/" is a sprite named after the
// file ("Atlas/Main/btn_close.png" is sprite "btn_close" of group "Main"), and the optional
// "Atlas/<group>/atlas.json" adds vector icons rasterised at load ({"icons": {"coin": {...}}},
// see VectorIcon.h). A group is packed into one RGBA page. CPU only; the renderer uploads it.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"

namespace fw {

struct Sprite {
    std::string name;
    int width = 0, height = 0;         // pixels
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // place in the group's page (v down)
};

struct SpriteGroup {
    std::string name;
    Image page;                            // every sprite of the group, packed
    std::map<std::string, Sprite> sprites;
    /// The sprite of that name; null when the group lacks it.
    const Sprite* Find(const std::string& sprite) const;
};

/// Sprite groups by name, loaded on first use (an engine service; no GL).
class SpriteLibrary : public EngineService {
public:
    explicit SpriteLibrary(Engine& engine) : engine_(engine) {}
    /// The group, loaded from "Atlas/<group>/" on first use; a missing folder is one error line
    /// and an empty group. Never null.
    const SpriteGroup& Group(const std::string& group);
    /// The sprite, or null (one error line per missing name) when the group lacks it.
    const Sprite* Find(const std::string& group, const std::string& sprite);
    /// Builds a group from images already in memory (tests, generated sprites).
    static std::unique_ptr<SpriteGroup> Pack(const std::string& name, std::map<std::string, Image> images);

private:
    Engine& engine_;
    std::map<std::string, std::unique_ptr<SpriteGroup>> groups_;
    std::map<std::string, bool> reportedMissing_;  // "group/sprite" already logged
};

}  // namespace fw
