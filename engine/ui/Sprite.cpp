/*
 * Finds sprites by group and name and remembers the outcome, misses included. Load forwards to the
 * current engine's service, where Find tries a PNG file first and then the group's atlas entry.
 * AtlasOf parses a group's atlas on first need and keeps it until ClearCache, which empties both
 * maps.
 */
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/resources/JsonText.h"

namespace fw {

// Reads just the first 24 bytes: signature (8), chunk length (4), chunk type (4), width (4) and
// height (4). The outputs are written only on success.
bool Sprites::ReadPngSize(const std::string& path, int& width, int& height) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    unsigned char h[24];
    if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return false;
    // The first chunk must be IHDR: width and height big-endian at bytes 16..23.
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return false;
    // Widened to 64 bits before shifting, so a top byte of 0x80 or more cannot turn the result
    // negative. Bytes 00 00 01 00 give 256.
    auto be = [&](int at) {
        return static_cast<int64_t>(h[at]) << 24 | static_cast<int64_t>(h[at + 1]) << 16 |
               static_cast<int64_t>(h[at + 2]) << 8 | static_cast<int64_t>(h[at + 3]);
    };
    int64_t w = be(16), hh = be(20);
    // Accepts 1 to 65536 on each side.
    if (w <= 0 || hh <= 0 || w > 1 << 16 || hh > 1 << 16) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(hh);
    return true;
}

std::shared_ptr<const Sprite> Sprites::Load(const std::string& group, const std::string& name) {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    return e->Service<Sprites>().Find(group, name);
}

void Sprites::ClearCache() {
    cache_.clear();
    atlases_.clear();
}

const nlohmann::json* Sprites::AtlasOf(const std::string& group) {
    auto it = atlases_.find(group);
    // A null slot records an earlier failure, so a bad atlas is logged once and not parsed again.
    if (it != atlases_.end()) return it->second.is_object() ? &it->second : nullptr;
    nlohmann::json& slot = atlases_[group];  // null until parsed: a missing atlas is remembered
    std::string path = "Atlas/" + group + "/atlas.json";
    auto text = engine_.resources().LoadText(path);
    if (!text) return nullptr;
    std::string why;
    nlohmann::json j = ParseJson(*text, &why);
    if (j.is_discarded()) {
        Log::ErrorF("sprite atlas {}: malformed JSON: {}", path, why);
        return nullptr;
    }
    if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) {
        Log::ErrorF("sprite atlas {}: needs an object \"sprites\"; ignored", path);
        return nullptr;
    }
    slot = std::move(j);
    // Map nodes do not move when others are added, so this pointer holds until ClearCache.
    return &slot;
}

std::shared_ptr<const Sprite> Sprites::Find(const std::string& group, const std::string& name) {
    if (name.empty()) return nullptr;
    std::string key = group + "/" + name;
    auto it = cache_.find(key);
    // May be a remembered null; a PNG added later is seen only after ClearCache.
    if (it != cache_.end()) return it->second;
    std::shared_ptr<Sprite> s;
    std::string path = "Atlas/" + key;
    if (auto file = engine_.resources().Resolve(path, {".png"})) {
        int w = 0, h = 0;
        if (ReadPngSize(file->string(), w, h)) {
            s = std::make_shared<Sprite>();
            s->kind = Sprite::Kind::Bitmap;
            s->size = {static_cast<float>(w), static_cast<float>(h)};
            s->file = file->string();
        } else {
            Log::ErrorF("sprite {}: {} is not a readable PNG file", key, file->string());
        }
    }
    // Also reached when a PNG exists but its header could not be read, so the atlas can still
    // supply the sprite.
    if (!s) {
        if (const nlohmann::json* atlas = AtlasOf(group)) {
            // The const operator[] needs the key to exist; AtlasOf has checked that.
            const auto& sprites = (*atlas)["sprites"];
            auto e = sprites.find(name);
            if (e != sprites.end() && e->is_object()) {
                s = std::make_shared<Sprite>();
                s->kind = Sprite::Kind::Vector;
                // A copy, so the sprite outlives a cleared atlas cache.
                s->vector = *e;
                Vector2 size{64, 64};
                if (e->contains("size")) {
                    const auto& sz = (*e)["size"];
                    if (sz.is_array() && sz.size() == 2 && sz[0].is_number() && sz[1].is_number())
                        size = {sz[0].get<float>(), sz[1].get<float>()};
                    else
                        Log::ErrorF("sprite {}: \"size\" must be [w, h]; 64 x 64 used", key);
                }
                s->size = size;
            }
        }
    }
    if (s) {
        s->group = group;
        s->name = name;
    }
    cache_[key] = s;
    return s;
}

}  // namespace fw
