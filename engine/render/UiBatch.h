#pragma once
// The UI pass's geometry for one frame: triangles with texture coordinates and colours, split
// into runs that share a texture, and markers where a 3D model under a UI object is drawn between
// them. Geometry is given in an element's local rect coordinates (pixels about its pivot) and
// carried by the element's world matrix: screen pixels from the bottom left for overlay
// canvases, world units for world canvases. Every triangle has one colour at its three corners
// (the UI shaders take it flat). CPU only; the renderer uploads and draws it.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Matrix4x4.h"

namespace fw {
struct GlyphQuad;
}

namespace fw::render {

struct UiVertex {
    float x, y, z;  // after the element's world matrix
    float u, v;     // texture coordinates
    uint8_t r, g, b, a;
};

/// How an image is cut by its fill amount.
enum class UiFill { None, Horizontal, Vertical, Radial360 };

struct UiRect {
    float x0, y0, x1, y1;  // local pixels, x0 < x1, y0 < y1
};

class UiBatch {
  public:
    struct Run {
        unsigned texture = 0;         // GL texture name
        bool alphaTexture = false;    // one-channel coverage (font atlas)
        size_t first = 0, count = 0;  // vertices
        int model = -1;               // >= 0: draw UI model `model` here instead of triangles
    };

    void Clear();
    /// The plain white texture: quads drawn with it (or with texture 0) are their colour alone.
    /// Such a quad that lies exactly on the one added just before it, with the same texture, is
    /// folded into it: the two colours are composited (source over, as the renderer blends) into
    /// the one quad, which then looks as the two did within a step of rounding and costs the
    /// rasteriser one layer of pixels instead of two (stacked full-screen shades and masks).
    /// Kept across Clear.
    void SetSolidTexture(unsigned texture) { solidTexture_ = texture; }
    /// Starts using a texture for the triangles that follow.
    void SetTexture(unsigned texture, bool alphaTexture);
    /// The matrix that carries the local coordinates of the geometry that follows.
    void SetTransform(const Matrix4x4& m) { transform_ = m; }
    /// A quad with texture coordinates (u0, v0) at (x0, y1) top left and (u1, v1) at (x1, y0)
    /// bottom right (images store their rows top first).
    void AddQuad(const UiRect& r, float u0, float v0, float u1, float v1, const Color& c);
    /// An image cut by `amount` in [0, 1] of `fill`. `origin` is where the fill starts: for
    /// Horizontal 0 left, 1 right; for Vertical 0 bottom, 1 top; for Radial360 0 bottom, 1 right,
    /// 2 top, 3 left. Radial fills sweep clockwise when `clockwise`.
    void AddImage(const UiRect& r, float u0, float v0, float u1, float v1, const Color& c, UiFill fill,
                  float amount, int origin, bool clockwise);
    /// Glyph quads laid out in a rect whose bottom left is at local (x, y), scaled by `scale`
    /// about that corner.
    void AddGlyphs(const std::vector<GlyphQuad>& glyphs, float x, float y, float scale, const Color& c);
    /// Marks the place of UI model `index` in the draw order.
    void AddModel(int index);

    /// A plain quad (the solid texture) that covers the whole of a `width` x `height` overlay:
    /// where its six vertices start in vertices(), and its colour.
    struct Cover {
        size_t first = 0;
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    /// The last such quad added since Clear (the one drawn over all the others); none when no
    /// plain, axis-aligned quad reaches every edge of the overlay.
    std::optional<Cover> LastFullScreenQuad(float width, float height) const;

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<Run>& runs() const { return runs_; }
    /// Number of quads (or quad-equivalents of triangles) added since Clear.
    int quads() const { return int(vertices_.size() / 6); }

  private:
    void Push(float x, float y, float u, float v, const Color& c);
    bool FoldIntoLastQuad(const UiRect& r, const Color& c);
    Run& Current();

    struct PlainQuad {
        size_t first;          // its first vertex
        float x0, y0, x1, y1;  // its extent after the transform, axis-aligned
    };

    std::vector<UiVertex> vertices_;
    std::vector<Run> runs_;
    std::vector<PlainQuad> plainQuads_;  // plain quads that stayed axis-aligned, in order
    unsigned texture_ = 0;
    unsigned solidTexture_ = 0;  // the plain white texture (SetSolidTexture)
    size_t lastQuadEnd_ = 0;     // vertices_.size() right after the last AddQuad
    bool alphaTexture_ = false;
    Matrix4x4 transform_;
};

}  // namespace fw::render
