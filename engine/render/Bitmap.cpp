#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cstdio>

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
void PutBe32(uint8_t* p, uint32_t x) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(x >> (24 - 8 * i));
}

bool PutChunk(FILE* f, const char type[4], const uint8_t* data, size_t size) {
    uint8_t head[8];
    PutBe32(head, uint32_t(size));
    std::copy(type, type + 4, head + 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size) crc = crc32(crc, data, uInt(size));
    uint8_t tail[4];
    PutBe32(tail, uint32_t(crc));
    return std::fwrite(head, 1, 8, f) == 8 && (!size || std::fwrite(data, 1, size, f) == size) &&
           std::fwrite(tail, 1, 4, f) == 4;
}

// The "up" filter of one row: each byte less the byte above it. The pointers never overlap, which
// lets the compiler do it sixteen bytes at a time.
void FilterUp(uint8_t* __restrict out, const uint8_t* __restrict cur, const uint8_t* __restrict above,
              size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(cur[i] - above[i]);
}

// Streams a PNG into `f`: every row with the "up" filter (cheap, and it compresses flat UI areas
// well), deflated at the fastest level into IDAT chunks of at most 256 KB, so no compressed copy
// of the whole image is ever held.
bool EncodePng(FILE* f, const Bitmap& image, RowOrder order) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t header[13];
    PutBe32(header, uint32_t(image.width));
    PutBe32(header + 4, uint32_t(image.height));
    const uint8_t format[5] = {8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    std::copy(format, format + 5, header + 8);
    if (std::fwrite(kSignature, 1, 8, f) != 8 || !PutChunk(f, "IHDR", header, sizeof header)) return false;

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return false;
    const size_t stride = size_t(image.width) * 4;
    std::vector<uint8_t> line(stride + 1), out(256 * 1024);
    line[0] = 2;  // filter type "up"
    auto row = [&](int y) {
        const int src = order == RowOrder::TopFirst ? y : image.height - 1 - y;
        return image.rgba.data() + size_t(src) * stride;
    };
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    bool ok = true;
    for (int y = 0; y < image.height && ok; ++y) {
        const uint8_t* cur = row(y);
        if (y == 0) {
            std::copy(cur, cur + stride, line.begin() + 1);
        } else {
            FilterUp(line.data() + 1, cur, row(y - 1), stride);
        }
        z.next_in = line.data();
        z.avail_in = uInt(line.size());
        const int flush = y == image.height - 1 ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            const int rc = deflate(&z, flush);
            const bool done = rc == Z_STREAM_END;
            if (rc != Z_OK && !done && rc != Z_BUF_ERROR) ok = false;
            if (!ok) break;
            if (z.avail_out == 0 || done) {
                ok = PutChunk(f, "IDAT", out.data(), out.size() - z.avail_out);
                z.next_out = out.data();
                z.avail_out = uInt(out.size());
            }
            if (done || (flush == Z_NO_FLUSH && z.avail_in == 0 && z.avail_out > 0)) break;
        }
    }
    deflateEnd(&z);
    return ok && PutChunk(f, "IEND", nullptr, 0);
}
#endif

}  // namespace

bool WritePng(const std::string& path, const Bitmap& image, RowOrder order) {
    if (!image.valid()) {
        Log::ErrorF("png {}: nothing to write (empty image)", path);
        return false;
    }
#ifdef FLATWALK_HAVE_ZLIB
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && EncodePng(f, image, order);
    ok = f && std::fclose(f) == 0 && ok;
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
