#pragma once
// A TrueType font packed into a one-channel glyph atlas with stb_truetype's pack API (Latin-1 and
// a few typographic marks), and the layout of a UI text inside its rect: lines, word wrap,
// alignment, kerning. CPU only; the renderer uploads the atlas.
//
// The game does not rasterise the TrueType file at start-up: bake_font packs it once into a baked
// font file in the content (atlas with its mipmap chain, glyph metrics, kerning table), which
// LoadBaked reads back bit for bit, so texts lay out exactly as from the TrueType file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

struct TextStyle {
    float fontSize = 32;    // pixels (the height of the font's em square)
    int alignment = 0;      // 0 upper left, 1 upper centre, ... 8 lower right (row by row)
    bool wrap = true;       // break lines at spaces to fit the rect width
    float lineSpacing = 1;  // multiple of the font's line height
};

/// One glyph of a laid-out text, in rect-local pixels (origin at the rect's bottom left, y up)
/// with its atlas coordinates.
struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels
    float u0, v0, u1, v1;  // atlas, 0..1, v down
};

class Font {
  public:
    struct Glyph {
        float xoff, yoff, xoff2, yoff2;  // quad corners from the pen, bake pixels, y down
        float u0, v0, u1, v1;
        float advance;  // bake pixels
    };

    /// Loads a TrueType file and packs its glyphs at `bakePixelHeight`. Null, with an error line
    /// naming the file, when it cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::string& path, float bakePixelHeight = 56);
    /// Reads a baked font file (SaveBaked's). Null, with an error line naming the file, when it
    /// cannot be read or is not a whole baked font.
    static std::unique_ptr<Font> LoadBaked(const std::string& path);
    /// Writes the font as a baked font file; false with an error line when it cannot be written.
    bool SaveBaked(const std::string& path) const;
    ~Font();

    /// The glyph of a code point; null when the font lacks it.
    const Glyph* Find(uint32_t codepoint) const;
    /// Extra advance between two code points (kerning), bake pixels.
    float Kerning(uint32_t a, uint32_t b) const;
    float bakeSize() const { return bakeSize_; }
    /// Font metrics at the bake size, pixels (ascent above the baseline, descent below it, < 0).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }

    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }
    /// The atlas, one byte of coverage per pixel, top row first; empty after ReleasePixels.
    const std::vector<uint8_t>& atlas() const { return levels_.front(); }
    /// The atlas's mipmap chain: level 0 is atlas(), each next one half the size (2 x 2 box
    /// average, rounded), down to 1 x 1. One empty level after ReleasePixels.
    const std::vector<std::vector<uint8_t>>& mipLevels() const { return levels_; }
    /// Frees the atlas pixels (once the GPU holds them); layout keeps working.
    void ReleasePixels();

    /// Lays `utf8` out in a rect of `width` x `height` pixels. Unknown characters show as '?';
    /// malformed UTF-8 bytes are skipped.
    std::vector<GlyphQuad> Layout(const std::string& utf8, const TextStyle& style, float width,
                                  float height) const;
    /// Width in pixels of one line of text at `fontSize` (no wrapping).
    float MeasureLine(const std::string& utf8, float fontSize) const;

  private:
    Font() : levels_(1) {}
    void BuildMipLevels();
    float bakeSize_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int atlasW_ = 0, atlasH_ = 0;
    std::vector<std::vector<uint8_t>> levels_;  // never empty; levels_[0] is the atlas
    std::vector<uint32_t> codepoints_;          // sorted
    std::vector<Glyph> glyphs_;                 // parallel to codepoints_
    std::vector<uint64_t> kernPairs_;           // (a << 32 | b), sorted; only non-zero pairs
    std::vector<float> kernAdvances_;           // parallel to kernPairs_, bake pixels
};

/// Decodes UTF-8 into code points, skipping malformed bytes.
std::vector<uint32_t> DecodeUtf8(const std::string& s);

}  // namespace fw
