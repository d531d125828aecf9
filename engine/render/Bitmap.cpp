#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#ifdef FLATWALK_HAVE_ZLIB
#include <zlib.h>
#endif

#include "engine/log/Log.h"

namespace fw {

Bitmap::Pixel Bitmap::At(int x, int y) const {
    if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::FlipRows() {
    if (!valid()) return;
    const size_t row = size_t(width) * 4;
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

namespace {

#ifdef FLATWALK_HAVE_ZLIB
void PutBe32(std::vector<uint8_t>& v, uint32_t x) {
    for (int shift = 24; shift >= 0; shift -= 8) v.push_back(uint8_t(x >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutBe32(out, uint32_t(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutBe32(out, uint32_t(crc32(0, out.data() + start, uInt(size + 4))));
}

// A PNG in memory: every row with the "up" filter (cheap, and it compresses flat UI areas well),
// deflated at the fastest level. Empty on a deflate failure.
std::vector<uint8_t> EncodePng(const Bitmap& image, RowOrder order) {
    const size_t stride = size_t(image.width) * 4;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return {};
    std::vector<uint8_t> idat(deflateBound(&z, uLong((stride + 1) * size_t(image.height))));
    z.next_out = idat.data();
    z.avail_out = uInt(idat.size());
    std::vector<uint8_t> line(stride + 1);
    line[0] = 2;  // filter type "up"
    auto row = [&](int y) {
        const int src = order == RowOrder::TopFirst ? y : image.height - 1 - y;
        return image.rgba.data() + size_t(src) * stride;
    };
    bool ok = true;
    for (int y = 0; y < image.height && ok; ++y) {
        const uint8_t* cur = row(y);
        if (y == 0) {
            std::copy(cur, cur + stride, line.begin() + 1);
        } else {
            const uint8_t* above = row(y - 1);
            for (size_t i = 0; i < stride; ++i) line[i + 1] = uint8_t(cur[i] - above[i]);
        }
        z.next_in = line.data();
        z.avail_in = uInt(line.size());
        const int flush = y == image.height - 1 ? Z_FINISH : Z_NO_FLUSH;
        const int rc = deflate(&z, flush);
        ok = flush == Z_FINISH ? rc == Z_STREAM_END : rc == Z_OK;
    }
    const size_t packed = idat.size() - z.avail_out;
    deflateEnd(&z);
    if (!ok) return {};

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    PutBe32(header, uint32_t(image.width));
    PutBe32(header, uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no interlace
    PutChunk(out, "IHDR", header.data(), header.size());
    PutChunk(out, "IDAT", idat.data(), packed);
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}
#endif

}  // namespace

bool WritePng(const std::string& path, const Bitmap& image, RowOrder order) {
    if (!image.valid()) {
        Log::ErrorF("png {}: nothing to write (empty image)", path);
        return false;
    }
#ifdef FLATWALK_HAVE_ZLIB
    const std::vector<uint8_t> png = EncodePng(image, order);
    std::unique_ptr<FILE, int (*)(FILE*)> f(png.empty() ? nullptr : std::fopen(path.c_str(), "wb"),
                                            &std::fclose);
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f.get()) == png.size();
    ok = f && std::fclose(f.release()) == 0 && ok;
#else
    stbi_write_png_compression_level = 1;
    stbi_flip_vertically_on_write(order == RowOrder::BottomFirst);
    const bool ok =
        stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
#endif
    if (!ok) {
        Log::ErrorF("png {}: cannot be written", path);
        return false;
    }
    return true;
}

}  // namespace fw
