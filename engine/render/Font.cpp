#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "engine/log/Log.h"

namespace fw {

struct Font::Info {
    std::vector<unsigned char> data;  // the font file; stbtt_fontinfo points into it
    stbtt_fontinfo font{};
    float scale = 1;  // font units to bake pixels
};

namespace {

// Typographic marks beyond Latin-1 that texts commonly use.
const int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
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
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::unique_ptr<Font> Font::Load(const std::string& path, float bakePixelHeight) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::ErrorF("font {}: cannot be read; texts are not drawn", path);
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    f->info_ = std::make_unique<Info>();
    const std::streamoff size = in.tellg();
    f->info_->data.resize(size > 0 ? size_t(size) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(f->info_->data.data()), std::streamsize(f->info_->data.size()));
    if (!in) f->info_->data.clear();
    Info& info = *f->info_;
    if (info.data.empty() ||
        !stbtt_InitFont(&info.font, info.data.data(), stbtt_GetFontOffsetForIndex(info.data.data(), 0))) {
        Log::ErrorF("font {}: not a TrueType font; texts are not drawn", path);
        return nullptr;
    }
    f->bakeSize_ = bakePixelHeight;
    info.scale = stbtt_ScaleForMappingEmToPixels(&info.font, bakePixelHeight);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info.font, &asc, &desc, &gap);
    f->ascent_ = asc * info.scale;
    f->descent_ = desc * info.scale;
    f->lineGap_ = gap * info.scale;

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
    for (int w = 512, h = 512; w <= 4096; (w == h ? w : h) *= 2) {
        f->atlas_.assign(size_t(w) * h, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, f->atlas_.data(), w, h, 0, 2, nullptr)) break;
        stbtt_PackSetOversampling(&pc, 1, 1);
        const int ok = stbtt_PackFontRanges(&pc, info.data.data(), 0, &range, 1);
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

    std::vector<size_t> order(cps.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cps[a] < cps[b]; });
    const float iw = 1.0f / f->atlasW_, ih = 1.0f / f->atlasH_;
    for (size_t i : order) {
        const stbtt_packedchar& p = packed[i];
        if (stbtt_FindGlyphIndex(&info.font, cps[i]) == 0) continue;  // the font lacks it
        f->codepoints_.push_back(uint32_t(cps[i]));
        f->glyphs_.push_back(
            {p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * iw, p.y0 * ih, p.x1 * iw, p.y1 * ih, p.xadvance});
    }
    return f;
}

Font::~Font() = default;

const Font::Glyph* Font::Find(uint32_t cp) const {
    auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), cp);
    if (it == codepoints_.end() || *it != cp) return nullptr;
    return &glyphs_[size_t(it - codepoints_.begin())];
}

float Font::Kerning(uint32_t a, uint32_t b) const {
    return stbtt_GetCodepointKernAdvance(&info_->font, int(a), int(b)) * info_->scale;
}

float Font::MeasureLine(const std::string& utf8, float fontSize) const {
    const float s = fontSize / bakeSize_;
    float w = 0;
    uint32_t prev = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        const Glyph* g = Find(cp);
        if (!g) g = Find('?'), cp = '?';
        if (!g) continue;
        if (prev) w += Kerning(prev, cp) * s;
        w += g->advance * s;
        prev = cp;
    }
    return w;
}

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
            widthAtSpace = x;
        }
        const float a = advanceOf(i, prev);
        if (style.wrap && width > 0 && x + a > width && text[i] != ' ' && i > lineStart) {
            if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                i = lastSpace;  // continue after the space
            } else {
                lines.push_back({lineStart, i, x});  // one long word: break inside it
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
    const float blockHeight = (ascent_ - descent_) * s + lineHeight * float(lines.size() - 1);
    const int a = style.alignment < 0 || style.alignment > 8 ? 0 : style.alignment;
    const int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
    float top = height;                     // y of the block's top edge
    if (row == 1) top = (height + blockHeight) * 0.5f;
    if (row == 2) top = blockHeight;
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
