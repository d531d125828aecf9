// bake_font: packs a TrueType font into the baked font file the renderer loads (the glyph atlas
// with its mipmap chain, glyph metrics and the kerning table), so the game never rasterises the
// TrueType file at start-up.
//
//   bake_font FONT.ttf OUT.font [PIXELS]   (PIXELS: the bake size, the em height; default 56)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Font.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bake_font FONT.ttf OUT.font [PIXELS]\n");
        return 2;
    }
    const float pixels = argc == 4 ? float(std::atof(argv[3])) : 56.0f;
    if (!(pixels >= 4 && pixels <= 512)) {
        std::fprintf(stderr, "bake_font: the bake size must be 4 to 512 pixels, not '%s'\n", argv[3]);
        return 2;
    }
    const auto font = fw::Font::Load(argv[1], pixels);
    if (!font || !font->SaveBaked(argv[2])) return 1;
    std::printf("bake_font: %s: %d x %d atlas, %zu mip levels\n", argv[2], font->atlasWidth(),
                font->atlasHeight(), font->mipLevels().size());
    return 0;
}
