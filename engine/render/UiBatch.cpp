/*
 * Turns the UI's quads, partial fills and glyphs into one list of triangles, cut into runs
 * wherever the texture changes or a model comes between. SetTexture and SetTransform set state
 * that applies to whatever is added after them, so they must come before the geometry. Rects and
 * glyphs pass through AddQuad, which first tries to merge with the quad before; radial fills push
 * their fan of triangles directly. Solid quads that stay upright are also noted by extent, so that
 * LastFullScreenQuad can search them afterwards.
 */
#include "engine/render/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace fw::render {
namespace {

uint8_t Byte(float v) {
    return uint8_t(std::lround(Mathf::Clamp01(v) * 255));
}

}  // namespace

// Texture and matrix fall back to none and identity, so a caller sets both again before adding the
// next frame's geometry.
void UiBatch::Clear() {
    vertices_.clear();
    runs_.clear();
    plainQuads_.clear();
    lastQuadEnd_ = 0;
    texture_ = 0;
    alphaTexture_ = false;
    transform_ = Matrix4x4::identity();
}

void UiBatch::SetTexture(unsigned texture, bool alphaTexture) {
    texture_ = texture;
    alphaTexture_ = alphaTexture;
}

// Runs open lazily, on the first vertex that needs one, so a texture set and never drawn with
// leaves no empty run. A model marker always ends the run before it, even if the texture stays the
// same.
UiBatch::Run& UiBatch::Current() {
    if (runs_.empty() || runs_.back().model >= 0 || runs_.back().texture != texture_ ||
        runs_.back().alphaTexture != alphaTexture_) {
        Run r;
        r.texture = texture_;
        r.alphaTexture = alphaTexture_;
        r.first = vertices_.size();
        runs_.push_back(r);
    }
    return runs_.back();
}

void UiBatch::Push(float x, float y, float u, float v, const Color& c) {
    // Must come before the push_back: a new run takes the current vertex count as its first index.
    Current().count++;
    const Vector3 p = transform_.MultiplyPoint3x4({x, y, 0});
    vertices_.push_back({p.x, p.y, p.z, u, v, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
}

void UiBatch::AddQuad(const UiRect& r, float u0, float v0, float u1, float v1, const Color& c) {
    if (c.a <= 0) return;
    if (FoldIntoLastQuad(r, c)) return;
    Push(r.x0, r.y0, u0, v1, c);
    Push(r.x1, r.y0, u1, v1, c);
    Push(r.x1, r.y1, u1, v0, c);
    Push(r.x0, r.y0, u0, v1, c);
    Push(r.x1, r.y1, u1, v0, c);
    Push(r.x0, r.y1, u0, v0, c);
    // Marks that the list ends in a whole quad. A radial fan added later moves the end past this
    // mark, so its triangles are never taken for a quad to fold into.
    lastQuadEnd_ = vertices_.size();
    const bool solid = (texture_ == 0 || texture_ == solidTexture_) && !alphaTexture_;
    if (!solid) return;
    // Corners: 0 bottom left, 1 bottom right, 2 top right, 5 top left. Kept when the transform
    // left the quad's edges on the axes (no rotation or shear).
    const UiVertex* q = &vertices_[vertices_.size() - 6];
    // The comparisons are exact, so even a slight rotation drops the quad. A mirrored one passes,
    // hence the min and max.
    if (q[0].y == q[1].y && q[2].y == q[5].y && q[0].x == q[5].x && q[1].x == q[2].x)
        plainQuads_.push_back({vertices_.size() - 6, std::min(q[0].x, q[1].x), std::min(q[0].y, q[5].y),
                               std::max(q[0].x, q[1].x), std::max(q[0].y, q[5].y)});
}

std::optional<UiBatch::Cover> UiBatch::LastFullScreenQuad(float width, float height) const {
    // Searched from the back, so the topmost match wins. For a 1920 x 1080 overlay a quad from -10
    // to 1930 across the full height counts, one starting at x = 1 does not.
    for (auto it = plainQuads_.rbegin(); it != plainQuads_.rend(); ++it) {
        if (it->x0 > 0 || it->y0 > 0 || it->x1 < width || it->y1 < height) continue;
        // A quad folded into (FoldIntoLastQuad) carries the composite colour at its vertices.
        const UiVertex& v = vertices_[it->first];
        return Cover{it->first, v.r, v.g, v.b, v.a};
    }
    return std::nullopt;
}

bool UiBatch::FoldIntoLastQuad(const UiRect& r, const Color& c) {
    const bool solid = texture_ == 0 || texture_ == solidTexture_;
    // After Clear both counts are 0 and would match, so the test for an empty run list is what
    // stops a read before the first vertex.
    if (!solid || alphaTexture_ || runs_.empty() || lastQuadEnd_ != vertices_.size()) return false;
    const Run& run = runs_.back();
    // A model marker adds no vertices, so only the run shows that a model lies between the two
    // quads; folding over it would change the draw order.
    if (run.model >= 0 || run.texture != texture_ || run.alphaTexture || run.count < 6) return false;
    UiVertex* last = &vertices_[vertices_.size() - 6];
    const float xs[6] = {r.x0, r.x1, r.x1, r.x0, r.x1, r.x0}, ys[6] = {r.y0, r.y0, r.y1, r.y0, r.y1, r.y1};
    for (int i = 0; i < 6; ++i) {
        const Vector3 p = transform_.MultiplyPoint3x4({xs[i], ys[i], 0});
        // Compared after the transform and in AddQuad's vertex order, so the same rect under
        // another matrix does not match.
        if (p.x != last[i].x || p.y != last[i].y || p.z != last[i].z) return false;
    }
    // Source-over twice is source-over once with the composite of the two colours, both as the
    // rasteriser reads them (bytes).
    const float a1 = float(last->a) / 255, a2 = float(Byte(c.a)) / 255;
    // Two layers of alpha 128 give 0.502 + 0.502 * 0.498 = 0.752, stored as 192. Black at 128 over
    // opaque white gives colour 127 and alpha 255.
    const float a = a2 + a1 * (1 - a2);
    auto mix = [&](uint8_t under, float over) {
        return Byte((float(Byte(over)) / 255 * a2 + float(under) / 255 * a1 * (1 - a2)) / a);
    };
    const uint8_t cr = mix(last->r, c.r), cg = mix(last->g, c.g), cb = mix(last->b, c.b), ca = Byte(a);
    // Positions stay as they are, so the extent kept in plainQuads_ still holds.
    for (int i = 0; i < 6; ++i) last[i].r = cr, last[i].g = cg, last[i].b = cb, last[i].a = ca;
    return true;
}

void UiBatch::AddImage(const UiRect& r, float u0, float v0, float u1, float v1, const Color& c, UiFill fill,
                       float amount, int origin, bool clockwise) {
    if (fill == UiFill::None) return AddQuad(r, u0, v0, u1, v1, c);
    amount = Mathf::Clamp01(amount);
    if (amount <= 0 || c.a <= 0) return;
    if (amount >= 1) return AddQuad(r, u0, v0, u1, v1, c);
    const float w = r.x1 - r.x0, h = r.y1 - r.y0;
    // Texture coordinates of a point of the rect (linear across it).
    auto uv = [&](float x, float y, float& u, float& v) {
        const float fx = w > 0 ? (x - r.x0) / w : 0, fy = h > 0 ? (y - r.y0) / h : 0;
        u = u0 + (u1 - u0) * fx;
        v = v1 + (v0 - v1) * fy;
    };
    if (fill == UiFill::Horizontal || fill == UiFill::Vertical) {
        UiRect cut = r;
        if (fill == UiFill::Horizontal) {
            if (origin == 1)
                cut.x0 = r.x1 - w * amount;
            else
                cut.x1 = r.x0 + w * amount;
        } else {
            if (origin == 1)
                cut.y0 = r.y1 - h * amount;
            else
                cut.y1 = r.y0 + h * amount;
        }
        // Corners are taken top left then bottom right, as AddQuad expects. With u from 0 to 1, a
        // quarter filled from the right keeps the last quarter of the width and u from 0.75 to 1.
        float a0, b0, a1, b1;
        uv(cut.x0, cut.y1, a0, b0);
        uv(cut.x1, cut.y0, a1, b1);
        return AddQuad(cut, a0, b0, a1, b1, c);
    }
    // Radial: a fan from the centre through points of the rect's outline. The outline between
    // two consecutive points must be straight, so the corners inside the sweep are points too.
    // Angles are measured in the rect's normalized square, so the filled share of the area is the
    // amount whatever the rect's aspect.
    if (w <= 0 || h <= 0) return;
    const float hw = 0.5f, hh = 0.5f;
    static const float kOriginDeg[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kOriginDeg[std::clamp(origin, 0, 3)] * Mathf::Deg2Rad;
    // Angles grow counterclockwise with y up, so a clockwise sweep is negative.
    const float sweep = amount * 2 * Mathf::PI * (clockwise ? -1.0f : 1.0f);
    std::vector<float> angles{0.0f};  // offsets from start along the sweep
    const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                              std::atan2(-hh, hw)};
    for (float a : corners) {
        // Example: from the bottom (-90 degrees), clockwise, amount 0.25. The lower left corner at
        // -135 gives -45, flipped to 45, which is inside the 90 degree sweep. The lower right one
        // at -45 gives 45, flipped to -45 and wrapped to 315, so it is left out.
        float d = a - start;  // bring into (0, 2 pi] along the sweep direction
        if (clockwise) d = -d;
        d = std::fmod(d, 2 * Mathf::PI);
        if (d <= 0) d += 2 * Mathf::PI;
        if (d < std::fabs(sweep)) angles.push_back(clockwise ? -d : d);
    }
    angles.push_back(sweep);
    // Corners were added in a fixed order, not in sweep order; unsorted, the fan's triangles would
    // overlap.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return clockwise ? a > b : a < b; });
    auto outline = [&](float offset, float& x, float& y) {
        const float a = start + offset;
        const float dx = std::cos(a), dy = std::sin(a);
        // Distances along the ray to the vertical and the horizontal sides; the nearer one is
        // where it leaves the square. The huge value stands for a ray parallel to those sides.
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        x = r.x0 + (0.5f + dx * t) * w;
        y = r.y0 + (0.5f + dy * t) * h;
    };
    const float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
    float cu, cv;
    uv(cx, cy, cu, cv);
    // Each neighbouring pair of points makes one triangle with the centre, at most five in all.
    // Their winding follows the sweep, so clockwise fans turn the opposite way to AddQuad's
    // triangles.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        float xa, ya, xb, yb, ua, va, ub, vb;
        outline(angles[i], xa, ya);
        outline(angles[i + 1], xb, yb);
        uv(xa, ya, ua, va);
        uv(xb, yb, ub, vb);
        Push(cx, cy, cu, cv, c);
        Push(xa, ya, ua, va, c);
        Push(xb, yb, ub, vb, c);
    }
}

void UiBatch::AddGlyphs(const std::vector<GlyphQuad>& glyphs, float x, float y, float scale, const Color& c) {
    for (const GlyphQuad& g : glyphs)
        AddQuad({x + g.x0 * scale, y + g.y0 * scale, x + g.x1 * scale, y + g.y1 * scale}, g.u0, g.v0, g.u1,
                g.v1, c);
}

// The marker holds no vertices and leaves the current texture alone; the next triangle opens a
// fresh run after it.
void UiBatch::AddModel(int index) {
    Run r;
    r.model = index;
    r.first = vertices_.size();
    runs_.push_back(r);
}

}  // namespace fw::render
