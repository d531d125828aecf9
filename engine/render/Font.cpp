/*
 * Turns a TrueType file into a glyph atlas with metrics and kerning, stores that result in a
 * compact file and reads it back, and lays out UTF-8 text as textured quads. Load and LoadBaked
 * fill the same tables, all measured in pixels at the bake size; measuring and layout scale them
 * by font size / bake size. The code point and kerning tables must stay sorted, since lookups are
 * binary searches, and each is parallel to its value table by index. Text needs only the tables,
 * so it can still be laid out after the pixels are released.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "engine/log/Log.h"

namespace fw {

namespace {

// The baked font file: this tag and version, then little-endian fields as SaveBaked writes them.
constexpr char kBakedTag[8] = {'F', 'W', 'F', 'O', 'N', 'T', '\0', '\1'};
// LoadBaked checks the header against these limits before it reserves memory, so a damaged count
// cannot ask for a huge block: the most kerning pairs take 2^22 * 12 bytes, 48 MiB.
constexpr uint32_t kMaxAtlasSide = 4096, kMaxGlyphs = 1u << 16, kMaxKernPairs = 1u << 22;

/// Reads fixed-size fields off a byte buffer; `ok` turns false (and stays so) at the first read
/// past the end.
struct Reader {
    const std::vector<char>& bytes;
    size_t at = 0;
    bool ok = true;
    template <typename T>
    T Get() {
        T v{};
        // `at` never passes the end, so the subtraction cannot wrap; this needs a starting offset
        // within the buffer, which LoadBaked ensures by checking the tag first.
        if (!ok || bytes.size() - at < sizeof(T)) {
            ok = false;
            return v;
        }
        // Fields are packed without padding, so a value may lie unaligned; copying the bytes works
        // at any offset.
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
};

// Appends the value's bytes as they lie in memory. The type decides the field's width, so it must
// match the type LoadBaked passes to Get for the same field.
template <typename T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// Typographic marks beyond Latin-1 that texts commonly use.
const int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};

}  // namespace

// Malformed input is dropped, not replaced. A good sequence gathers six bits per following byte:
// E2 82 AC starts with 2, becomes 0x82, then 0x20AC, the euro sign.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence,
        // such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so the byte that broke the sequence gets its own
            // turn: C3 followed by 'A' still yields 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Bakes Latin-1 and a few extra marks at `bakePixelHeight` pixels per em. The font data is needed
// only during this call; the result keeps just the atlas and the tables.
std::unique_ptr<Font> Font::Load(const std::string& path, float bakePixelHeight) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::ErrorF("font {}: cannot be read; texts are not drawn", path);
        return nullptr;
    }
    std::vector<unsigned char> data;  // the font file; `font` points into it
    const std::streamoff size = in.tellg();
    data.resize(size > 0 ? size_t(size) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
    // A short read leaves the buffer partly filled; emptying it sends the case to the error below.
    if (!in) data.clear();
    stbtt_fontinfo font{};
    if (data.empty() || !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::ErrorF("font {}: not a TrueType font; texts are not drawn", path);
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    f->bakeSize_ = bakePixelHeight;
    // Must be the same em-based scale that STBTT_POINT_SIZE selects for the packer below, or line
    // metrics and kerning would not match the glyph boxes.
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, bakePixelHeight);  // font units to pixels
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &asc, &desc, &gap);
    f->ascent_ = asc * scale;
    f->descent_ = desc * scale;
    f->lineGap_ = gap * scale;

    std::vector<int> cps;
    for (int c = 32; c <= 126; ++c) cps.push_back(c);
    for (int c = 160; c <= 255; ++c) cps.push_back(c);
    for (int c : kExtraCodepoints) cps.push_back(c);

    std::vector<stbtt_packedchar> packed(cps.size());
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(bakePixelHeight);  // em height in pixels
    range.array_of_unicode_codepoints = cps.data();
    range.num_chars = int(cps.size());
    range.chardata_for_range = packed.data();

    // Grow the atlas until every glyph fits.
    std::vector<uint8_t>& atlas = f->levels_.front();
    // One side doubles at a time, the width first: 512x512, 1024x512, 1024x1024 and so on up to
    // 4096x4096. A width still 0 after the loop means that no size worked.
    for (int w = 512, h = 512; w <= 4096; (w == h ? w : h) *= 2) {
        atlas.assign(size_t(w) * h, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, atlas.data(), w, h, 0, 2, nullptr)) break;
        stbtt_PackSetOversampling(&pc, 1, 1);
        const int ok = stbtt_PackFontRanges(&pc, data.data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (ok) {
            f->atlasW_ = w;
            f->atlasH_ = h;
            break;
        }
    }
    if (f->atlasW_ == 0) {
        Log::ErrorF("font {}: glyphs do not fit an atlas; texts are not drawn", path);
        return nullptr;
    }
    // `atlas` refers to an element of levels_, which grows here, so it must not be used from this
    // point on.
    f->BuildMipLevels();

    std::vector<size_t> order(cps.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices rather than the code points, because packed[i] belongs to cps[i]. Ascending
    // order is what Find and Kerning search by.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cps[a] < cps[b]; });
    const float iw = 1.0f / f->atlasW_, ih = 1.0f / f->atlasH_;
    std::vector<int> glyphIndex;
    for (size_t i : order) {
        const stbtt_packedchar& p = packed[i];
        const int g = stbtt_FindGlyphIndex(&font, cps[i]);
        if (g == 0) continue;  // the font lacks it
        f->codepoints_.push_back(uint32_t(cps[i]));
        glyphIndex.push_back(g);
        f->glyphs_.push_back(
            {p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * iw, p.y0 * ih, p.x1 * iw, p.y1 * ih, p.xadvance});
    }
    // Every pair of the font's code points, in (a, b) order, so the table comes out sorted.
    for (size_t a = 0; a < glyphIndex.size(); ++a)
        for (size_t b = 0; b < glyphIndex.size(); ++b)
            if (const int k = stbtt_GetGlyphKernAdvance(&font, glyphIndex[a], glyphIndex[b])) {
                // The first code point fills the high 32 bits and the second the low ones: 'A'
                // then 'V' is 0x0000004100000056. Pairs without kerning are left out, and Kerning
                // gives 0 for them.
                f->kernPairs_.push_back(uint64_t(f->codepoints_[a]) << 32 | f->codepoints_[b]);
                f->kernAdvances_.push_back(float(k) * scale);
            }
    return f;
}

// Halves the atlas down to 1x1, rounding odd sides down: a 512x512 atlas gives 10 levels, a
// 4096x4096 one 13. Only level 0 is kept from before, so a second call does not pile up levels.
void Font::BuildMipLevels() {
    levels_.resize(1);
    int w = atlasW_, h = atlasH_;
    while (w > 1 || h > 1) {
        const std::vector<uint8_t>& level = levels_.back();
        const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
        std::vector<uint8_t> next(size_t(nw) * nh);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                // The clamp matters once a side is down to 1: its single row or column is then
                // averaged with itself instead of reading past the edge.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                auto at = [&](int xx, int yy) { return int(level[size_t(yy) * w + xx]); };
                next[size_t(y) * nw + x] =
                    uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
        levels_.push_back(std::move(next));
        w = nw;
        h = nh;
    }
}

// Leaves one empty level rather than none, so levels_.front() stays valid and SaveBaked can tell
// that the pixels are gone. The shrink is needed because an emptied vector may keep its buffer.
void Font::ReleasePixels() {
    levels_.assign(1, {});
    levels_.front().shrink_to_fit();
}

// Reads the fields in the exact order SaveBaked writes them and returns a font only if the whole
// file checks out; a bad tag, header, order or length gives null and an error line.
std::unique_ptr<Font> Font::LoadBaked(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::ErrorF("font {}: cannot be read; texts are not drawn", path);
        return nullptr;
    }
    const std::streamoff size = in.tellg();
    std::vector<char> bytes(size > 0 ? size_t(size) : 0);
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    auto fail = [&](const char* why) {
        Log::ErrorF("font {}: {}; texts are not drawn", path, why);
        return nullptr;
    };
    if (!in || bytes.size() < sizeof kBakedTag || std::memcmp(bytes.data(), kBakedTag, sizeof kBakedTag) != 0)
        return fail("not a baked font");
    Reader r{bytes, sizeof kBakedTag};
    std::unique_ptr<Font> f(new Font());
    f->bakeSize_ = r.Get<float>();
    f->ascent_ = r.Get<float>();
    f->descent_ = r.Get<float>();
    f->lineGap_ = r.Get<float>();
    const auto w = r.Get<uint32_t>(), h = r.Get<uint32_t>(), levels = r.Get<uint32_t>();
    const auto glyphs = r.Get<uint32_t>(), kerns = r.Get<uint32_t>();
    // 13 levels is the full chain from 4096 to 1. Writing the size test as !(x > 0) also rejects
    // NaN; text scaling divides by this value.
    if (!r.ok || w == 0 || h == 0 || w > kMaxAtlasSide || h > kMaxAtlasSide || levels == 0 || levels > 13 ||
        glyphs > kMaxGlyphs || kerns > kMaxKernPairs || !(f->bakeSize_ > 0))
        return fail("a baked font with a broken header");
    f->atlasW_ = int(w);
    f->atlasH_ = int(h);
    f->codepoints_.reserve(glyphs);
    f->glyphs_.reserve(glyphs);
    for (uint32_t i = 0; i < glyphs && r.ok; ++i) {
        f->codepoints_.push_back(r.Get<uint32_t>());
        Glyph g{};
        for (float* v : {&g.xoff, &g.yoff, &g.xoff2, &g.yoff2, &g.u0, &g.v0, &g.u1, &g.v1, &g.advance})
            *v = r.Get<float>();
        f->glyphs_.push_back(g);
    }
    f->kernPairs_.reserve(kerns);
    f->kernAdvances_.reserve(kerns);
    for (uint32_t i = 0; i < kerns && r.ok; ++i) {
        f->kernPairs_.push_back(r.Get<uint64_t>());
        f->kernAdvances_.push_back(r.Get<float>());
    }
    if (!r.ok) return fail("a baked font cut short");
    // Unsorted tables would not crash the binary searches but would make them miss entries, so
    // such a file is refused.
    if (!std::is_sorted(f->codepoints_.begin(), f->codepoints_.end()) ||
        !std::is_sorted(f->kernPairs_.begin(), f->kernPairs_.end()))
        return fail("a baked font with unsorted tables");
    // A new Font already holds one level, the one Load bakes into; it goes first so that level 0
    // is the file's.
    f->levels_.clear();
    size_t lw = w, lh = h;
    for (uint32_t i = 0; i < levels; ++i) {
        // Sizes are not stored: they follow the halving of BuildMipLevels, so both places must
        // round alike.
        const size_t n = lw * lh;
        if (bytes.size() - r.at < n) return fail("a baked font cut short");
        f->levels_.emplace_back(bytes.begin() + std::ptrdiff_t(r.at),
                                bytes.begin() + std::ptrdiff_t(r.at + n));
        r.at += n;
        lw = std::max<size_t>(lw / 2, 1);
        lh = std::max<size_t>(lh / 2, 1);
    }
    if (r.at != bytes.size()) return fail("a baked font with trailing bytes");
    return f;
}

bool Font::SaveBaked(const std::string& path) const {
    if (levels_.front().empty()) {
        Log::ErrorF("font {}: the atlas pixels were released; nothing written", path);
        return false;
    }
    std::string out(kBakedTag, sizeof kBakedTag);
    for (float v : {bakeSize_, ascent_, descent_, lineGap_}) Put(out, v);
    for (size_t v : {size_t(atlasW_), size_t(atlasH_), levels_.size(), glyphs_.size(), kernPairs_.size()})
        Put(out, uint32_t(v));
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        Put(out, codepoints_[i]);
        const Glyph& g = glyphs_[i];
        for (float v : {g.xoff, g.yoff, g.xoff2, g.yoff2, g.u0, g.v0, g.u1, g.v1, g.advance}) Put(out, v);
    }
    for (size_t i = 0; i < kernPairs_.size(); ++i) {
        Put(out, kernPairs_[i]);
        Put(out, kernAdvances_[i]);
    }
    for (const auto& level : levels_) out.append(reinterpret_cast<const char*>(level.data()), level.size());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    // Closing flushes the buffered bytes, so the check after it also catches a write that fails
    // only then.
    file.close();
    if (!file) {
        Log::ErrorF("font {}: cannot be written", path);
        return false;
    }
    return true;
}

Font::~Font() = default;

const Font::Glyph* Font::Find(uint32_t cp) const {
    auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), cp);
    if (it == codepoints_.end() || *it != cp) return nullptr;
    return &glyphs_[size_t(it - codepoints_.begin())];
}

// The result is in pixels at the bake size; callers scale it.
float Font::Kerning(uint32_t a, uint32_t b) const {
    const uint64_t key = uint64_t(a) << 32 | b;
    auto it = std::lower_bound(kernPairs_.begin(), kernPairs_.end(), key);
    if (it == kernPairs_.end() || *it != key) return 0;
    return kernAdvances_[size_t(it - kernPairs_.begin())];
}

// Treats the text as one line and sums advances and kerning. Baked at 32 and drawn at 16, an
// advance of 18 counts as 9.
float Font::MeasureLine(const std::string& utf8, float fontSize) const {
    const float s = fontSize / bakeSize_;
    float w = 0;
    uint32_t prev = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        const Glyph* g = Find(cp);
        // If the font lacks '?' too, the character adds nothing and `prev` stays, so its
        // neighbours are kerned as a pair.
        if (!g) g = Find('?'), cp = '?';
        if (!g) continue;
        if (prev) w += Kerning(prev, cp) * s;
        w += g->advance * s;
        prev = cp;
    }
    return w;
}

// Works in two passes: the first cuts the text into lines and measures them, the second places the
// glyphs. Both add the same advances and kerning, so the measured widths hold for alignment. y
// grows upward from the bottom of the box.
std::vector<GlyphQuad> Font::Layout(const std::string& utf8, const TextStyle& style, float width,
                                    float height) const {
    std::vector<GlyphQuad> out;
    if (style.fontSize <= 0) return out;
    const float s = style.fontSize / bakeSize_;
    std::vector<uint32_t> text = DecodeUtf8(utf8);
    for (uint32_t& cp : text)
        if (cp != '\n' && !Find(cp)) cp = '?';

    // Break into lines: at '\n', and (when wrapping) before a word that would pass the width.
    struct Line {
        size_t begin, end;  // [begin, end) in text
        float width;
    };
    std::vector<Line> lines;
    auto advanceOf = [&](size_t i, uint32_t prev) {
        const Glyph* g = Find(text[i]);
        float a = g ? g->advance * s : 0;
        if (prev && g) a += Kerning(prev, text[i]) * s;
        return a;
    };
    size_t lineStart = 0, lastSpace = SIZE_MAX;
    float x = 0, widthAtSpace = 0;
    uint32_t prev = 0;
    // Runs one step past the end to close the last line. Empty text therefore still gives one
    // line, and lines.size() - 1 below cannot wrap.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back({lineStart, i, x});
            lineStart = i + 1;
            lastSpace = SIZE_MAX;
            x = 0;
            prev = 0;
            continue;
        }
        if (text[i] == ' ') {
            lastSpace = i;
            // Measured before the space is added, so a line broken here is aligned without it.
            widthAtSpace = x;
        }
        const float a = advanceOf(i, prev);
        // A space never breaks a line; it may hang past the width. A line's first character is
        // always accepted, or a glyph wider than the box would loop forever.
        if (style.wrap && width > 0 && x + a > width && text[i] != ' ' && i > lineStart) {
            // With every advance 10 and width 35, "aa bb" overflows at the first 'b': the line
            // becomes "aa" with width 20, and the next starts after the space. A space that opens
            // the line does not count, as breaking there would give an empty line.
            if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                i = lastSpace;  // continue after the space
            } else {
                lines.push_back({lineStart, i, x});  // one long word: break inside it
                // Cancels the loop's increment, so this character is measured again as the first
                // of the new line.
                --i;
            }
            lineStart = i + 1;
            lastSpace = SIZE_MAX;
            x = 0;
            prev = 0;
            continue;
        }
        x += a;
        prev = text[i];
    }

    const float lineHeight = (ascent_ - descent_ + lineGap_) * s * style.lineSpacing;
    // Line spacing counts only between lines. With ascent 24, descent -8, no gap, scale 0.5 and
    // spacing 1, three lines take 16 + 2 * 16 = 48.
    const float blockHeight = (ascent_ - descent_) * s + lineHeight * float(lines.size() - 1);
    // Values 0 to 8 run row by row, so 5 is column 2, row 1: right, middle. Others fall back to
    // upper left.
    const int a = style.alignment < 0 || style.alignment > 8 ? 0 : style.alignment;
    const int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
    float top = height;                     // y of the block's top edge
    // Centres the block: height 100 and block 48 put the top at 74, leaving 26 above and below.
    if (row == 1) top = (height + blockHeight) * 0.5f;
    if (row == 2) top = blockHeight;
    // Glyph offsets count downward from the baseline, so they are subtracted below: yoff2 gives
    // the quad's bottom edge and yoff its top.
    float baseline = top - ascent_ * s;
    for (const Line& line : lines) {
        float pen = 0;
        if (column == 1) pen = (width - line.width) * 0.5f;
        if (column == 2) pen = width - line.width;
        uint32_t p = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph* g = Find(text[i]);
            if (!g) continue;
            if (p) pen += Kerning(p, text[i]) * s;
            if (text[i] != ' ')
                out.push_back({pen + g->xoff * s, baseline - g->yoff2 * s, pen + g->xoff2 * s,
                               baseline - g->yoff * s, g->u0, g->v0, g->u1, g->v1});
            pen += g->advance * s;
            p = text[i];
        }
        baseline -= lineHeight;
    }
    return out;
}

}  // namespace fw
