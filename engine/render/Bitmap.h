#pragma once
// An 8-bit RGBA picture in memory, top row first (the order PNG files and UI sprites use), with
// PNG reading and writing through stb.

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

struct Bitmap {
    int width = 0;              // pixels
    int height = 0;             // pixels
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 at the top

    /// True when the image has pixels.
    bool valid() const { return width > 0 && height > 0 && rgba.size() == size_t(width) * height * 4; }
    /// The pixel at (x, y) from the top left; {0,0,0,0} outside the image.
    struct Pixel {
        uint8_t r, g, b, a;
    };
    Pixel At(int x, int y) const;
    /// Reverses the row order in place (GL reads rows from the bottom up).
    void FlipRows();
};

/// Reads a PNG (or any format stb_image knows) as RGBA; an invalid image and an error line naming
/// the file when it cannot be read.
Bitmap LoadBitmap(const std::string& path);
/// Row order of pixels handed to WritePng.
enum class RowOrder { TopFirst, BottomFirst };
/// Writes the image as a PNG, quickly (the fastest deflate level, bands of rows deflated on several
/// cores; screenshots are for looking at), flipping it on the way when its rows are BottomFirst (as
/// GL reads them); false with an error line when the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const Bitmap& image, RowOrder order = RowOrder::TopFirst);

}  // namespace fw
