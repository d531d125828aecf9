#pragma once
// A PNG written row by row, top row first: a screenshot read back from the GPU in strips goes
// into the file as it comes, so no copy of the whole picture is ever held in memory. The rows are
// filtered as they come and deflated in bands of 32 by a few threads kept for the picture, so the
// deflate (most of a screenshot's cost) runs on several cores beside the read-back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace fw {

class PngWriter {
  public:
    PngWriter();
    ~PngWriter();  // a file not finished is removed
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    /// Creates `path` for an RGBA picture of `width` x `height` pixels (1 to 65535 each) and
    /// writes its header. False, with an error line naming the file, when the size is not usable
    /// or the file cannot be created.
    bool Open(const std::string& path, int width, int height);
    /// Appends `count` rows of width x 4 bytes; row i starts at `first + i * stride` bytes (a
    /// negative stride hands rows over from the bottom of a buffer up). False once a write has
    /// failed or more rows come than the picture has; the error shows at Finish.
    bool AddRows(const uint8_t* first, int count, std::ptrdiff_t stride);
    /// Ends the file. False, with an error line, when a write failed or rows are missing; the
    /// unfinished file is then removed.
    bool Finish();
    /// Closes and removes an unfinished file without a word (the caller has reported why).
    void Abandon();

    struct Stream;  // the deflate state (PngWriter.cpp)

  private:
    /// Hands the filled band to the deflate threads (started with the first band), first
    /// writing the oldest band out when enough are being deflated already.
    void Launch();
    /// Waits for the oldest band in flight and writes it as an IDAT chunk.
    void WriteOldest();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<Stream> stream_;
    int width_ = 0, height_ = 0;  // pixels
    int rows_ = 0;                // rows written so far
    bool failed_ = false;         // a write failed, or too many rows came
};

}  // namespace fw
