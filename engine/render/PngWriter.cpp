#include "engine/render/PngWriter.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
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

// Rows go into bands of this many, each deflated by a worker thread while the next rows come in
// (at 750 pixels a band's rows are 96 KB).
constexpr int kBandRows = 32;
// Bands being deflated at once: enough cores to keep the deflate off the critical path, few enough
// that the bands in flight (rows, deflate state of 64 KB, output) stay under a megabyte.
constexpr unsigned kMaxBandsInFlight = 4;
// Worker threads at most, kept for the whole picture. One thread per band was tried: starting and
// joining 42 threads for a 1334-row frame cost more on the writer's thread than it filtered.
constexpr unsigned kMaxWorkers = 3;
// Raw deflate with an 8 KB window and a small hash: a band is only kBandRows rows, and the state per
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

// The "up" filter of one row: each byte less the byte above it. The output never overlaps the
// rows read, which lets the compiler do it sixteen bytes at a time.
void FilterUp(uint8_t* __restrict out, const uint8_t* __restrict cur, const uint8_t* __restrict above,
              size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(cur[i] - above[i]);
}

// A band of filtered rows (each with its filter byte), deflated as raw deflate data: every band
// but the last ends in a sync flush (a byte boundary, no final block), the last one finishes the
// stream. Joined in order behind the zlib header, the bands are one zlib stream whose Adler-32 is
// the bands' sums combined, so any PNG decoder reads the file.
struct Band {
    explicit Band(size_t capacity) : filtered(new uint8_t[capacity]), capacity(capacity) {}
    std::unique_ptr<uint8_t[]> filtered;  // rows as filtered, not initialised beyond filteredBytes
    size_t capacity = 0;                  // bytes `filtered` holds
    size_t filteredBytes = 0;             // bytes of rows in `filtered`
    std::vector<uint8_t> deflated;
    z_stream z{};
    bool live = false;  // deflateInit succeeded; deflateEnd is due
    uLong adler = 1;    // Adler-32 of the filtered rows
    bool last = false;
    bool ok = false;    // zlib accepted every call
    bool done = false;  // Deflate has returned (guarded by the workers' lock)

    /// Room for one more row of `bytes` (its filter byte included), or null when the band is full.
    uint8_t* Append(size_t bytes) {
        if (capacity - filteredBytes < bytes) return nullptr;
        uint8_t* row = filtered.get() + filteredBytes;
        filteredBytes += bytes;
        return row;
    }
    // The deflate state and room for the output are made (and the state ended) on the writer's
    // thread, so that they come from and go back to its heap: a worker would leave them in a heap
    // of its own, resident after the picture is written.
    void Prepare() {
        live =
            deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
        deflated.reserve(filteredBytes / 4 + 1024);  // rows deflate to a small fraction of their size
    }
    void Deflate() {
        adler = adler32(1, filtered.get(), uInt(filteredBytes));
        if (!live) return;
        z.next_in = filtered.get();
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
    ~Band() { End(); }
};

// The deflate threads of one picture: each takes the oldest band waiting, deflates it and marks
// it done. Without threads (none could be started) a band is deflated as it is handed over.
class Workers {
  public:
    Workers() = default;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    /// Stops the threads; a band still waiting is left as it is, one being deflated is finished.
    ~Workers() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    /// Starts up to `count` threads (fewer when the system refuses more).
    void Start(unsigned count) {
        try {
            while (threads_.size() < count) threads_.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            // As many as could be had; with none, Submit deflates on the caller's thread.
        }
    }
    /// Hands `b` to a thread; it must stay alive until Wait(b) returns or the workers are gone.
    void Submit(Band& b) {
        if (threads_.empty()) {
            b.Deflate();
            b.done = true;
            return;
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            queue_.push_back(&b);
        }
        wake_.notify_one();
    }
    /// Returns once `b`, submitted before, has been deflated.
    void Wait(Band& b) {
        std::unique_lock<std::mutex> hold(lock_);
        finished_.wait(hold, [&] { return b.done; });
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [&] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            Band* b = queue_.front();
            queue_.pop_front();
            hold.unlock();
            b->Deflate();
            hold.lock();
            b->done = true;
            finished_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;      // a band waits, or the workers stop
    std::condition_variable finished_;  // a band is done
    std::deque<Band*> queue_;           // bands waiting for a thread, oldest first
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

struct PngWriter::Stream {
    std::vector<uint8_t> above;                // the last row handed over, as it came
    std::unique_ptr<Band> filling;             // the band taking rows
    std::deque<std::unique_ptr<Band>> flight;  // bands being deflated, oldest first
    uLong adler = 1;                           // of the bands written so far
    // Declared last, so destroyed first: no thread still deflates a band when the bands go.
    Workers workers;
    bool workersStarted = false;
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
#ifdef FLATWALK_HAVE_ZLIB
    // Each row is filtered against the one before it where it lies, in the caller's rows; only
    // the last one is kept, for the first row of the next call.
    const uint8_t* above = s.above.data();
    int added = 0;
    for (; added < count && !failed_; ++added) {
        const uint8_t* cur = first + added * stride;
        if (!s.filling)
            s.filling = std::make_unique<Band>(size_t(std::min(kBandRows, height_ - rows_)) * (bytes + 1));
        uint8_t* row = s.filling->Append(bytes + 1);
        row[0] = 2;  // filter type "up"
        FilterUp(row + 1, cur, above, bytes);
        above = cur;
        ++rows_;
        if (rows_ == height_ || s.filling->filteredBytes == s.filling->capacity) Launch();
    }
    if (added > 0) std::copy(above, above + bytes, s.above.begin());
#else
    for (int i = 0; i < count; ++i) {
        const uint8_t* cur = first + i * stride;
        s.rgba.insert(s.rgba.end(), cur, cur + bytes);
        ++rows_;
    }
#endif
    return !failed_;
}

#ifdef FLATWALK_HAVE_ZLIB
void PngWriter::Launch() {
    Stream& s = *stream_;
    if (s.flight.size() >= kMaxBandsInFlight) WriteOldest();
    if (!s.workersStarted) {
        // No more threads than bands, and one core left to the rows coming in.
        const unsigned bands = unsigned((height_ + kBandRows - 1) / kBandRows);
        const unsigned cores = std::thread::hardware_concurrency();
        s.workers.Start(std::min({kMaxWorkers, bands, cores > 1 ? cores - 1 : 1u}));
        s.workersStarted = true;
    }
    std::unique_ptr<Band> band = std::move(s.filling);
    band->last = rows_ == height_;
    band->Prepare();
    s.flight.push_back(std::move(band));
    s.workers.Submit(*s.flight.back());
}

void PngWriter::WriteOldest() {
    Stream& s = *stream_;
    Band& b = *s.flight.front();
    s.workers.Wait(b);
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
