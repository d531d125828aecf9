#include "engine/render/SpritePages.h"

#include <algorithm>

#include "engine/render/Gl.h"

namespace fw::render {
namespace {

// A page is a whole texture in memory however little of it is filled: at 512 pixels one page
// holds the sprites a level's HUD shows (a 1024 page held 3 MiB more, unused).
constexpr int kPageSize = 512;  // pixels
constexpr int kBorder = 2;      // pixels of repeated edge around each sprite

GLuint NewTexture(int w, int h, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return t;
}

}  // namespace

SpritePages::~SpritePages() {
    Release();
}

void SpritePages::Release() {
    for (const Page& p : pages_) glDeleteTextures(1, &p.texture);
    for (unsigned t : ownTextures_) glDeleteTextures(1, &t);
    pages_.clear();
    ownTextures_.clear();
    slots_.clear();
}

const SpriteSlot& SpritePages::Get(const std::string& key, const std::function<Bitmap()>& decode) {
    auto it = slots_.find(key);
    if (it != slots_.end()) return it->second;
    const Bitmap img = decode();
    SpriteSlot slot;
    if (img.valid()) slot = Place(img);
    return slots_.emplace(key, slot).first->second;
}

SpriteSlot SpritePages::Place(const Bitmap& img) {
    const int w = img.width + 2 * kBorder, h = img.height + 2 * kBorder;
    SpriteSlot slot;
    if (w > kPageSize || h > kPageSize / 2) {
        slot.texture = NewTexture(img.width, img.height, img.rgba.data());
        ownTextures_.push_back(slot.texture);
        return slot;
    }
    // The first page whose open shelf (or a new shelf below it) takes the sprite.
    Page* page = nullptr;
    for (Page& p : pages_) {
        if (p.cursorX + w <= kPageSize && p.shelfY + std::max(p.shelfHeight, h) <= kPageSize) {
            page = &p;
            break;
        }
        if (p.shelfY + p.shelfHeight + h <= kPageSize) {
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = 0;
            page = &p;
            break;
        }
    }
    if (!page) {
        Page p;
        // No pixels of our own: only placed sprites and their borders are ever sampled.
        p.texture = NewTexture(kPageSize, kPageSize, nullptr);
        pages_.push_back(p);
        page = &pages_.back();
    }
    // The sprite with its edge pixels repeated into the border.
    std::vector<uint8_t> padded(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - kBorder, 0, img.width - 1),
                      sy = std::clamp(y - kBorder, 0, img.height - 1);
            const uint8_t* src = &img.rgba[(size_t(sy) * img.width + sx) * 4];
            std::copy(src, src + 4, &padded[(size_t(y) * w + x) * 4]);
        }
    const int x0 = page->cursorX, y0 = page->shelfY;
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
    page->cursorX += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
    slot.texture = page->texture;
    slot.u0 = float(x0 + kBorder) / kPageSize;
    slot.v0 = float(y0 + kBorder) / kPageSize;
    slot.u1 = float(x0 + kBorder + img.width) / kPageSize;
    slot.v1 = float(y0 + kBorder + img.height) / kPageSize;
    return slot;
}

}  // namespace fw::render
