#include "engine/render/PngWriter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <stb/stb_image_write.h>
#ifdef FLATWALK_HAVE_ZLIB
#include <zlib.h>
#endif

#include "engine/log/Log.h"

namespace fw {

#ifdef FLATWALK_HAVE_ZLIB
namespace {

void PutBe32(uint8_t* p, uint32_t x) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(x >> (24 - 8 * i));
}

bool PutChunk(std::FILE* f, const char type[4], const uint8_t* data, size_t size) {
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

}  // namespace

// Every row with the "up" filter (cheap, and it compresses flat UI areas well), deflated at the
// fastest level into IDAT chunks of at most 256 KB: besides zlib's own state only the row above
// and one chunk are held.
struct PngWriter::Stream {
    z_stream z{};
    bool live = false;           // deflateInit succeeded
    std::vector<uint8_t> line;   // filter byte and the filtered row
    std::vector<uint8_t> above;  // the previous row as it came
    std::vector<uint8_t> out;    // the IDAT chunk being filled

    ~Stream() {
        if (live) deflateEnd(&z);
    }
};
#else
// Without zlib the rows are gathered and stb writes the file at the end.
struct PngWriter::Stream {
    std::vector<uint8_t> rgba;
};
#endif

PngWriter::PngWriter() = default;

PngWriter::~PngWriter() {
    Abandon();
}

bool PngWriter::Open(const std::string& path, int width, int height) {
    Abandon();
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        Log::ErrorF("png {}: size {} x {} is not usable", path, width, height);
        return false;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Log::ErrorF("png {}: cannot be written", path);
        return false;
    }
    path_ = path;
    width_ = width;
    height_ = height;
    rows_ = 0;
    failed_ = false;
    stream_ = std::make_unique<Stream>();
    Stream& s = *stream_;
#ifdef FLATWALK_HAVE_ZLIB
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t header[13];
    PutBe32(header, uint32_t(width));
    PutBe32(header + 4, uint32_t(height));
    const uint8_t format[5] = {8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    std::copy(format, format + 5, header + 8);
    s.live = deflateInit(&s.z, Z_BEST_SPEED) == Z_OK;
    failed_ = !s.live || std::fwrite(kSignature, 1, 8, file_) != 8 ||
              !PutChunk(file_, "IHDR", header, sizeof header);
    const size_t stride = size_t(width) * 4;
    s.line.assign(stride + 1, 0);
    s.line[0] = 2;              // filter type "up"
    s.above.assign(stride, 0);  // above the first row: zeros, so "up" leaves it as it is
    s.out.resize(256 * 1024);
    s.z.next_out = s.out.data();
    s.z.avail_out = uInt(s.out.size());
#else
    s.rgba.reserve(size_t(width) * height * 4);
#endif
    return true;
}

bool PngWriter::AddRows(const uint8_t* first, int count, std::ptrdiff_t stride) {
    if (!file_ || failed_) return false;
    if (count < 0 || count > height_ - rows_) {
        failed_ = true;
        return false;
    }
    Stream& s = *stream_;
    const size_t bytes = size_t(width_) * 4;
    for (int i = 0; i < count && !failed_; ++i) {
        const uint8_t* cur = first + i * stride;
#ifdef FLATWALK_HAVE_ZLIB
        FilterUp(s.line.data() + 1, cur, s.above.data(), bytes);
        std::copy(cur, cur + bytes, s.above.begin());
        s.z.next_in = s.line.data();
        s.z.avail_in = uInt(s.line.size());
        const int flush = rows_ + 1 == height_ ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            const int rc = deflate(&s.z, flush);
            const bool done = rc == Z_STREAM_END;
            if (rc != Z_OK && !done && rc != Z_BUF_ERROR) {
                failed_ = true;
                break;
            }
            if (s.z.avail_out == 0 || done) {
                failed_ = !PutChunk(file_, "IDAT", s.out.data(), s.out.size() - s.z.avail_out);
                s.z.next_out = s.out.data();
                s.z.avail_out = uInt(s.out.size());
                if (failed_) break;
            }
            if (done || (flush == Z_NO_FLUSH && s.z.avail_in == 0 && s.z.avail_out > 0)) break;
        }
#else
        s.rgba.insert(s.rgba.end(), cur, cur + bytes);
#endif
        ++rows_;
    }
    return !failed_;
}

bool PngWriter::Finish() {
    if (!file_) return false;
    bool ok = !failed_ && rows_ == height_;
#ifdef FLATWALK_HAVE_ZLIB
    ok = ok && PutChunk(file_, "IEND", nullptr, 0);
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
#else
    std::fclose(file_);
    file_ = nullptr;
    stbi_write_png_compression_level = 1;
    ok = ok && stbi_write_png(path_.c_str(), width_, height_, 4, stream_->rgba.data(), width_ * 4) != 0;
#endif
    stream_.reset();
    if (!ok) {
        Log::ErrorF("png {}: cannot be written", path_);
        std::remove(path_.c_str());
    }
    path_.clear();
    return ok;
}

void PngWriter::Abandon() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    stream_.reset();
    std::remove(path_.c_str());
    path_.clear();
}

}  // namespace fw
