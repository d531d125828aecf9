#include "engine/render/PngWriter.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <system_error>
#include <thread>
#include <vector>

#include <stb/stb_image_write.h>
#ifdef FLATWALK_HAVE_ZLIB
#include <zlib.h>
#endif

#include "engine/log/Log.h"

namespace fw {

#ifdef FLATWALK_HAVE_ZLIB
namespace {

// Rows go into bands of this many, each deflated on its own thread while the next rows come in
// (at 750 pixels a band's rows are 96 KB).
constexpr int kBandRows = 32;
// Bands being deflated at once: enough cores to keep the deflate off the critical path, few enough
// that the bands in flight (rows, deflate state of 64 KB, output) stay under a megabyte.
constexpr unsigned kMaxBandsInFlight = 4;
// Raw deflate with an 8 KB window and a small hash: a band is only 64 rows, and the state per
// band is 64 KB instead of zlib's default 260 KB. The zlib header says so (CINFO 5).
constexpr int kWindowBits = 13;
constexpr int kMemLevel = 6;
constexpr uint8_t kZlibHeader[2] = {0x58, 0x09};  // deflate, 8 KB window, (0x5809 % 31) == 0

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

// A band of filtered rows (each with its filter byte), deflated as raw deflate data: every band
// but the last ends in a sync flush (a byte boundary, no final block), the last one finishes the
// stream. Joined in order behind the zlib header, the bands are one zlib stream whose Adler-32 is
// the bands' sums combined, so any PNG decoder reads the file.
struct Band {
    std::vector<uint8_t> filtered;
    std::vector<uint8_t> deflated;
    z_stream z{};
    bool live = false;         // deflateInit succeeded; deflateEnd is due
    uLong adler = 1;           // Adler-32 of `filtered`
    size_t filteredBytes = 0;  // how many bytes `filtered` held
    bool last = false;
    bool ok = false;  // zlib accepted every call
    std::thread worker;

    // The deflate state and room for the output are made (and the state ended) on the writer's
    // thread, so that they come from and go back to its heap: a thread of its own would leave
    // them in a heap of its own, resident after the thread has gone.
    void Prepare() {
        filteredBytes = filtered.size();
        live =
            deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
        deflated.reserve(filteredBytes / 4 + 1024);  // rows deflate to a small fraction of their size
    }
    void Deflate() {
        adler = adler32(1, filtered.data(), uInt(filteredBytes));
        if (!live) return;
        z.next_in = filtered.data();
        z.avail_in = uInt(filteredBytes);
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        uint8_t out[16 * 1024];
        for (;;) {
            z.next_out = out;
            z.avail_out = sizeof out;
            const int rc = deflate(&z, flush);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
            deflated.insert(deflated.end(), out, out + (sizeof out - z.avail_out));
            // Done once zlib has taken every row and had room to spare (for a sync flush, spare
            // room means the flushed output is complete); the finish ends the stream.
            if (flush == Z_FINISH ? rc == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0) {
                ok = true;
                break;
            }
        }
    }
    void End() {
        if (live) deflateEnd(&z);
        live = false;
    }
    ~Band() {
        if (worker.joinable()) worker.join();
        End();
    }
};

}  // namespace

struct PngWriter::Stream {
    std::vector<uint8_t> above;                // the previous row as it came
    std::unique_ptr<Band> filling;             // the band taking rows
    std::deque<std::unique_ptr<Band>> flight;  // bands being deflated, oldest first
    uLong adler = 1;                           // of the bands written so far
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
    failed_ = std::fwrite(kSignature, 1, 8, file_) != 8 || !PutChunk(file_, "IHDR", header, sizeof header) ||
              !PutChunk(file_, "IDAT", kZlibHeader, sizeof kZlibHeader);
    s.above.assign(size_t(width) * 4, 0);  // above the first row: zeros, so "up" leaves it as it is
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
        if (!s.filling) {
            s.filling = std::make_unique<Band>();
            s.filling->filtered.reserve(size_t(std::min(kBandRows, height_ - rows_)) * (bytes + 1));
        }
        std::vector<uint8_t>& f = s.filling->filtered;
        f.push_back(2);  // filter type "up"
        f.resize(f.size() + bytes);
        FilterUp(f.data() + f.size() - bytes, cur, s.above.data(), bytes);
        std::copy(cur, cur + bytes, s.above.begin());
        ++rows_;
        if (rows_ == height_ || f.size() == size_t(kBandRows) * (bytes + 1)) Launch();
#else
        s.rgba.insert(s.rgba.end(), cur, cur + bytes);
        ++rows_;
#endif
    }
    return !failed_;
}

#ifdef FLATWALK_HAVE_ZLIB
void PngWriter::Launch() {
    Stream& s = *stream_;
    if (s.flight.size() >= kMaxBandsInFlight) WriteOldest();
    std::unique_ptr<Band> band = std::move(s.filling);
    band->last = rows_ == height_;
    band->Prepare();
    Band* b = band.get();
    try {
        b->worker = std::thread([b] { b->Deflate(); });
    } catch (const std::system_error&) {
        b->Deflate();  // no thread to be had: deflated here
    }
    s.flight.push_back(std::move(band));
}

void PngWriter::WriteOldest() {
    Stream& s = *stream_;
    Band& b = *s.flight.front();
    if (b.worker.joinable()) b.worker.join();
    b.End();
    failed_ = failed_ || !b.ok || !PutChunk(file_, "IDAT", b.deflated.data(), b.deflated.size());
    s.adler = adler32_combine(s.adler, b.adler, z_off_t(b.filteredBytes));
    s.flight.pop_front();
}
#endif

bool PngWriter::Finish() {
    if (!file_) return false;
    bool ok = !failed_ && rows_ == height_;
#ifdef FLATWALK_HAVE_ZLIB
    while (!stream_->flight.empty()) WriteOldest();
    uint8_t trailer[4];
    PutBe32(trailer, uint32_t(stream_->adler));
    ok = ok && !failed_ && PutChunk(file_, "IDAT", trailer, sizeof trailer) &&
         PutChunk(file_, "IEND", nullptr, 0);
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
