#pragma once
// Sprite pixels on the GPU: sprites are packed, as they are first drawn, into shared RGBA pages
// (shelf by shelf, with their edge pixels repeated into a 2-pixel border so filtering never
// bleeds a neighbour in), so that a HUD draws from a few textures. Internal to the renderer;
// needs a current GL context.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

namespace fw::render {

struct SpriteSlot {
    unsigned texture = 0;                  // GL texture name; 0 when the sprite has no pixels
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // place in the texture (v down: row 0 at the top)
};

class SpritePages {
  public:
    SpritePages() = default;
    ~SpritePages();
    SpritePages(const SpritePages&) = delete;
    SpritePages& operator=(const SpritePages&) = delete;

    /// The slot of sprite `key`; on first use `decode` makes its pixels (an invalid image gives a
    /// slot without texture, remembered so decoding is not retried every frame).
    const SpriteSlot& Get(const std::string& key, const std::function<Bitmap()>& decode);
    /// Deletes every texture (the context must be current).
    void Release();

  private:
    struct Page {
        unsigned texture = 0;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;  // the open shelf
    };
    SpriteSlot Place(const Bitmap& img);

    std::vector<Page> pages_;
    std::vector<unsigned> ownTextures_;  // sprites too large for a page
    std::map<std::string, SpriteSlot> slots_;
};

}  // namespace fw::render
