/*
 * Builds one texture page per sprite group on first request and looks sprites up in it. Group
 * gathers the images of a folder under Atlas, PNG files first and then the icons of its
 * atlas.json, and hands them to Pack, which lays them out and records each sprite's size and
 * texture coordinates. The finished group is kept in groups_ even when it is empty, so a folder is
 * read and its errors logged only once. Find goes through Group, so the first lookup of a sprite
 * may load and pack its whole group.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb/stb_rect_pack.h>

#include "engine/log/Log.h"
#include "engine/render/VectorIcon.h"

namespace fs = std::filesystem;

namespace fw {
namespace {
constexpr int kPadding = 2;  // pixels between sprites, so filtering never bleeds a neighbour in
}

const Sprite* SpriteGroup::Find(const std::string& sprite) const {
    auto it = sprites.find(sprite);
    return it == sprites.end() ? nullptr : &it->second;
}

// The result is never null: with no valid image, or when the images do not fit the largest page,
// it is a group without sprites or pixels.
std::unique_ptr<SpriteGroup> SpriteLibrary::Pack(const std::string& name, std::map<std::string, Image> images) {
    auto g = std::make_unique<SpriteGroup>();
    g->name = name;
    std::vector<std::string> names;
    std::vector<stbrp_rect> rects;
    for (auto& [n, img] : images) {
        if (!img.valid()) continue;
        stbrp_rect r{};
        // The id is the index into names, which links a packed rectangle back to its image.
        r.id = int(names.size());
        // Padding goes on both sides: a 32 x 16 image asks for 36 x 20, leaving neighbours' own
        // pixels at least 4 apart.
        r.w = img.width + kPadding * 2;
        r.h = img.height + kPadding * 2;
        rects.push_back(r);
        names.push_back(n);
    }
    if (rects.empty()) return g;
    int w = 256, h = 256;
    for (;;) {
        // One node per pixel of width, the count stb_rect_pack needs to pack without quantising
        // widths; a wider page therefore needs a new array.
        std::vector<stbrp_node> nodes(static_cast<size_t>(w));
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), int(nodes.size()));
        for (auto& r : rects) r.was_packed = 0;
        if (stbrp_pack_rects(&ctx, rects.data(), int(rects.size()))) break;
        if (w >= 8192 && h >= 8192) {
            Log::ErrorF("sprite group {}: sprites do not fit an 8192 x 8192 page; group left empty", name);
            return g;
        }
        (w <= h ? w : h) *= 2;
    }
    g->page.width = w;
    g->page.height = h;
    g->page.rgba.assign(size_t(w) * h * 4, 0);
    for (const auto& r : rects) {
        const Image& img = images[names[size_t(r.id)]];
        // The sprite's own pixels start inside the padding, which keeps the negative x and y of
        // the loops below within the rectangle.
        const int ox = r.x + kPadding, oy = r.y + kPadding;
        // Copy with the edge pixels repeated into the padding, so bilinear filtering at the
        // sprite's border sees the sprite's own colour.
        for (int y = -kPadding; y < img.height + kPadding; ++y)
            for (int x = -kPadding; x < img.width + kPadding; ++x) {
                // Clamping maps padding to the nearest edge pixel: with a width of 32, x = -2
                // reads column 0 and x = 33 reads column 31.
                const int sx = std::clamp(x, 0, img.width - 1), sy = std::clamp(y, 0, img.height - 1);
                const uint8_t* src = &img.rgba[(size_t(sy) * img.width + sx) * 4];
                uint8_t* dst = &g->page.rgba[(size_t(oy + y) * w + ox + x) * 4];
                std::copy(src, src + 4, dst);
            }
        Sprite s;
        s.name = names[size_t(r.id)];
        s.width = img.width;
        s.height = img.height;
        // Coordinates cover the image without its padding: 32 pixels wide at ox = 2 on a 256 page
        // gives u0 = 2/256 and u1 = 34/256.
        s.u0 = float(ox) / w;
        s.v0 = float(oy) / h;
        s.u1 = float(ox + img.width) / w;
        s.v1 = float(oy + img.height) / h;
        g->sprites[s.name] = s;
    }
    return g;
}

const SpriteGroup& SpriteLibrary::Group(const std::string& group) {
    auto it = groups_.find(group);
    if (it != groups_.end()) return *it->second;
    std::map<std::string, Image> images;
    std::error_code ec;
    const fs::path dir = engine_.resources().root() / "Atlas" / group;
    if (group.empty() || group.find("..") != std::string::npos || !fs::is_directory(dir, ec)) {
        Log::ErrorF("sprite group \"{}\": no folder Atlas/{}; its images draw without sprites", group, group);
    } else {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir, ec)) files.push_back(entry.path());
        // Directory order is unspecified; sorting makes it the same on each run which file wins
        // when two share a stem, as a.PNG and a.png do: the later one.
        std::sort(files.begin(), files.end());
        for (const auto& p : files) {
            std::string ext = p.extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (ext == ".png") {
                Image img = LoadImageFile(p.string());
                if (img.valid()) images[p.stem().string()] = std::move(img);
            }
        }
        const fs::path atlasFile = dir / "atlas.json";
        if (fs::exists(atlasFile, ec)) {
            std::ifstream in(atlasFile);
            std::stringstream ss;
            ss << in.rdbuf();
            // With exceptions turned off, malformed text yields a discarded value, which the next
            // check catches.
            nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
            const std::string source = "Atlas/" + group + "/atlas.json";
            if (j.is_discarded() || !j.is_object() || !j.contains("icons") || !j["icons"].is_object()) {
                Log::ErrorF("{}: needs {{\"icons\": {{name: icon, ...}}}}; no icons read", source);
            } else {
                for (auto& [name, icon] : j["icons"].items()) {
                    Image img = RasteriseIcon(icon, source + " icon " + name);
                    // An icon replaces a PNG of the same name, since it is stored later.
                    if (img.valid()) images[name] = std::move(img);
                }
            }
        }
    }
    auto g = Pack(group, std::move(images));
    // Taken before the move: the group itself stays where it is on the heap, so the reference
    // outlives the pointer's transfer into groups_.
    const SpriteGroup& ref = *g;
    groups_[group] = std::move(g);
    return ref;
}

const Sprite* SpriteLibrary::Find(const std::string& group, const std::string& sprite) {
    const Sprite* s = Group(group).Find(sprite);
    if (!s) {
        const std::string key = group + "/" + sprite;
        // Indexing adds a missing key as false, so each absent sprite is logged once however often
        // it is asked for.
        if (!reportedMissing_[key]) {
            reportedMissing_[key] = true;
            Log::ErrorF("sprite {} not found; drawn as a plain colour", key);
        }
    }
    return s;
}

}  // namespace fw
