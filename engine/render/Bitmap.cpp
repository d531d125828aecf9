#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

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

// One horizontal band of a PNG's filtered rows, deflated on its own as raw deflate data: every
// band but the last ends in a sync flush (a byte boundary, no final block), the last one finishes
// the stream. Joined in order behind a zlib header, the bands are one valid zlib stream whose
// Adler-32 is the bands' sums combined; so bands can be deflated at the same time on several cores
// while the file stays an ordinary PNG that any decoder reads.
struct Band {
    int first = 0, end = 0;         // rows [first, end), top row 0
    std::vector<uint8_t> deflated;  // raw deflate data of the band
    uLong adler = 1;                // Adler-32 of the band's filtered bytes
    z_off_t filteredBytes = 0;      // how many bytes went in
    bool ok = false;                // zlib accepted every call
};

// Filters the band's rows ("up": each byte less the byte above it; the top row of the image as it
// stands) and deflates them at the fastest level.
void DeflateBand(const Bitmap& image, RowOrder order, bool last, Band& band) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    const size_t stride = size_t(image.width) * 4;
    auto row = [&](int y) {
        const int src = order == RowOrder::TopFirst ? y : image.height - 1 - y;
        return image.rgba.data() + size_t(src) * stride;
    };
    std::vector<uint8_t> line(stride + 1), out(64 * 1024);
    line[0] = 2;  // filter type "up"
    bool ok = true;
    for (int y = band.first; y < band.end && ok; ++y) {
        const uint8_t* cur = row(y);
        if (y == 0) {
            std::copy(cur, cur + stride, line.begin() + 1);
        } else {
            FilterUp(line.data() + 1, cur, row(y - 1), stride);
        }
        band.adler = adler32(band.adler, line.data(), uInt(line.size()));
        band.filteredBytes += z_off_t(line.size());
        z.next_in = line.data();
        z.avail_in = uInt(line.size());
        const int flush = y + 1 < band.end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            const int rc = deflate(&z, flush);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                ok = false;
                break;
            }
            band.deflated.insert(band.deflated.end(), out.data(), out.data() + (out.size() - z.avail_out));
            // Done with the row once zlib has taken it all and had room to spare (for a sync
            // flush, spare room means the flushed output is complete); the finish ends the stream.
            if (flush == Z_FINISH ? rc == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0) break;
        }
    }
    deflateEnd(&z);
    band.ok = ok;
}

// How many bands to deflate at once: one per core up to 8, and at least 64 rows each, so that a
// small image is not cut up for nothing.
int BandCount(int height) {
    const int cores = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    return std::clamp(height / 64, 1, cores);
}

// Writes a PNG into `f`: the rows filtered "up" (cheap, and it compresses flat UI areas well) and
// deflated at the fastest level, in bands on several threads. A band whose thread cannot be
// started is deflated on this one.
bool EncodePng(FILE* f, const Bitmap& image, RowOrder order) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t header[13];
    PutBe32(header, uint32_t(image.width));
    PutBe32(header + 4, uint32_t(image.height));
    const uint8_t format[5] = {8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    std::copy(format, format + 5, header + 8);
    if (std::fwrite(kSignature, 1, 8, f) != 8 || !PutChunk(f, "IHDR", header, sizeof header)) return false;

    const int count = BandCount(image.height);
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        bands[size_t(i)].first = int(int64_t(image.height) * i / count);
        bands[size_t(i)].end = int(int64_t(image.height) * (i + 1) / count);
    }
    std::vector<std::thread> workers;
    for (int i = 1; i < count; ++i) {
        Band& b = bands[size_t(i)];
        const bool last = i == count - 1;
        try {
            workers.emplace_back([&image, order, last, &b] { DeflateBand(image, order, last, b); });
        } catch (const std::system_error&) {
            DeflateBand(image, order, last, b);
        }
    }
    DeflateBand(image, order, count == 1, bands[0]);
    for (std::thread& t : workers) t.join();

    static const uint8_t kZlibHeader[2] = {0x78, 0x01};  // deflate, 32 KB window, fastest level
    bool ok = PutChunk(f, "IDAT", kZlibHeader, sizeof kZlibHeader);
    uLong adler = 1;
    for (const Band& b : bands) {
        ok = ok && b.ok && PutChunk(f, "IDAT", b.deflated.data(), b.deflated.size());
        adler = adler32_combine(adler, b.adler, b.filteredBytes);
    }
    uint8_t trailer[4];
    PutBe32(trailer, uint32_t(adler));
    return ok && PutChunk(f, "IDAT", trailer, sizeof trailer) && PutChunk(f, "IEND", nullptr, 0);
}
#endif

}  // namespace

bool WritePngSilently(const std::string& path, const Bitmap& image, RowOrder order) {
    if (!image.valid()) return false;
#ifdef FLATWALK_HAVE_ZLIB
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && EncodePng(f, image, order);
    ok = f && std::fclose(f) == 0 && ok;
    return ok;
#else
    stbi_write_png_compression_level = 1;
    stbi_flip_vertically_on_write(order == RowOrder::BottomFirst);
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) !=
           0;
#endif
}

bool WritePng(const std::string& path, const Bitmap& image, RowOrder order) {
    if (!image.valid()) {
        Log::ErrorF("png {}: nothing to write (empty image)", path);
        return false;
    }
    if (!WritePngSilently(path, image, order)) {
        Log::ErrorF("png {}: cannot be written", path);
        return false;
    }
    return true;
}

}  // namespace fw
