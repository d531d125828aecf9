/*
 * Loads pictures as top-first RGBA and writes them as PNG, with bounds-checked pixel reads and an
 * in-place flip. valid() guards the pixel access, so the empty Bitmap that a failed load returns
 * reads as transparent and is refused for writing.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cstddef>

#include <stb/stb_image.h>

#include "engine/log/Log.h"
#include "engine/render/PngWriter.h"

namespace fw {

Bitmap::Pixel Bitmap::At(int x, int y) const {
    if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::FlipRows() {
    if (!valid()) return;
    const size_t row = size_t(width) * 4;
    // With an odd height the middle row stays in place: height 5 swaps rows 0 and 4, then 1 and 3.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row,
                         rgba.begin() + (height - 1 - y) * row);
}

Bitmap LoadBitmap(const std::string& path) {
    Bitmap img;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::ErrorF("image {}: cannot be read ({})", path,
                    stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return img;
    }
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return img;
}

bool WritePng(const std::string& path, const Bitmap& image, RowOrder order) {
    if (!image.valid()) {
        Log::ErrorF("png {}: nothing to write (empty image)", path);
        return false;
    }
    const std::ptrdiff_t stride = std::ptrdiff_t(image.width) * 4;
    const uint8_t* top = image.rgba.data();
    // The picture's top row is stored last, so writing starts there and steps back: a 10x4 image
    // starts at byte 120 and goes on at 80, 40 and 0.
    if (order == RowOrder::BottomFirst) top += stride * (image.height - 1);
    PngWriter png;
    if (!png.Open(path, image.width, image.height)) return false;
    png.AddRows(top, image.height, order == RowOrder::BottomFirst ? -stride : stride);
    return png.Finish();
}

}  // namespace fw
