/*
 * Paints a JSON icon description into a bitmap by testing sample points against each shape.
 * MakeShape turns one shape's JSON into a point test with bounds, and RasteriseIcon counts the
 * samples that hit in each pixel and blends the colour by that share over what earlier shapes
 * left. Blending runs in premultiplied floats, which become straight-alpha bytes at the very end.
 * A bad shape is logged and skipped while the rest still paint, and an icon without a shapes array
 * comes out fully transparent at its proper size.
 */
#include "engine/render/VectorIcon.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"

namespace fw {
namespace {

// The bounds must enclose every point the test accepts, since nothing beyond them is sampled and a
// shape would be cut off there. An empty test marks a bad description and must not be called.
struct Shape {
    std::function<bool(float, float)> inside;  // point test in icon pixels
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;      // bounds in icon pixels (only these pixels are tested)
    explicit operator bool() const { return bool(inside); }
};
using Inside = Shape;

// Clamping t to the segment gives lines round ends. From (0, 0) to (10, 0), the point (13, 4) has
// t = 1.3, cut to 1, so its distance is 5, measured from the end. Equal ends give t = 0, and the
// line becomes a disc.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    const float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0;
    return Vector2::Distance(p, a + ab * t);
}

// On failure `out` may already hold the points read so far, so the caller must drop it.
bool ReadPoints(const nlohmann::json& v, std::vector<Vector2>& out) {
    if (!v.is_array() || v.size() < 3) return false;
    for (const auto& p : v) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
        out.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return true;
}

/// The inside test of a shape; empty when the description is bad.
Inside MakeShape(const nlohmann::json& s, const std::string& where) {
    std::string type;
    if (!ReadField(s, "type", type)) {
        Log::ErrorF("{}: a shape without \"type\"; skipped", where);
        return {};
    }
    if (type == "circle" || type == "ring") {
        Vector2 c;
        float r = 0, w = 0;
        if (!ReadField(s, "center", c) || !ReadField(s, "radius", r) || r <= 0 ||
            (type == "ring" && (!ReadField(s, "width", w) || w <= 0))) {
            Log::ErrorF("{}: {} needs center, radius > 0{}; skipped", where, type,
                        type == "ring" ? " and width > 0" : "");
            return {};
        }
        const float b0x = c.x - r, b0y = c.y - r, b1x = c.x + r, b1y = c.y + r;
        if (type == "circle")
            return Shape{[=](float x, float y) {
                             return (Vector2{x, y} - c).sqrMagnitude() <= r * r;
                         },
                         b0x, b0y, b1x, b1y};
        return Shape{[=](float x, float y) {
                         const float d = (Vector2{x, y} - c).magnitude();
                         // The width goes inward: radius 30 and width 4 fill distances 26 to 30. A
                         // width above the radius fills the whole disc.
                         return d <= r && d >= r - w;
                     },
                     b0x, b0y, b1x, b1y};
    }
    if (type == "rect") {
        Vector4 xywh;
        float r = 0;
        if (!ReadField(s, "rect", xywh) || xywh.z <= 0 || xywh.w <= 0) {
            Log::ErrorF("{}: rect needs \"rect\": [x, y, w, h] with w, h > 0; skipped", where);
            return {};
        }
        const Vector2 lo{xywh.x, xywh.y}, hi{xywh.x + xywh.z, xywh.y + xywh.w};
        ReadField(s, "radius", r);
        // At most half the shorter side: a 48 x 20 rect asking for radius 30 gets 10. A larger one
        // would push the lower limits of the clamps in the test past their upper limits.
        r = std::clamp(r, 0.0f, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
        return Shape{[=](float x, float y) {
                         if (x < lo.x || x > hi.x || y < lo.y || y > hi.y) return false;
                         // The nearest point of the rect shrunk by r on every side. In a 10 x 10
                         // rect at the origin with radius 3, the point (0.5, 0.5) is nearest to
                         // (3, 3); the squared distance 12.5 exceeds 9, so the corner is rounded
                         // off there.
                         const float cx = std::clamp(x, lo.x + r, hi.x - r),
                                     cy = std::clamp(y, lo.y + r, hi.y - r);
                         return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
                     },
                     lo.x, lo.y, hi.x, hi.y};
    }
    if (type == "polygon") {
        std::vector<Vector2> pts;
        if (!s.contains("points") || !ReadPoints(s["points"], pts)) {
            Log::ErrorF("{}: polygon needs three or more [x, y] points; skipped", where);
            return {};
        }
        Shape sh{[pts](float x, float y) {  // even-odd rule
                     bool in = false;
                     // j trails i by one and starts at the last point, which closes the outline
                     // without repeating the first.
                     for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                         const Vector2 &a = pts[i], &b = pts[j];
                         // An edge counts only when its ends lie on different sides of y, so a
                         // horizontal edge never reaches the division. Because one comparison is
                         // used for both ends, a vertex exactly at y is not counted twice where
                         // the outline passes through it.
                         if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                             in = !in;
                     }
                     return in;
                 },
                 1e30f, 1e30f, -1e30f, -1e30f};
        // The bounds start inside out, so the first point sets all four.
        for (const Vector2& p : pts)
            sh.x0 = std::min(sh.x0, p.x), sh.y0 = std::min(sh.y0, p.y), sh.x1 = std::max(sh.x1, p.x),
            sh.y1 = std::max(sh.y1, p.y);
        return sh;
    }
    if (type == "line") {
        Vector2 a, b;
        float w = 0;
        if (!ReadField(s, "from", a) || !ReadField(s, "to", b) || !ReadField(s, "width", w) || w <= 0) {
            Log::ErrorF("{}: line needs from, to and width > 0; skipped", where);
            return {};
        }
        // Half the width lies on each side of the segment and also beyond its ends, so the bounds
        // grow by h all round.
        const float h = w * 0.5f;
        return Shape{[=](float x, float y) {
                         return SegmentDistance({x, y}, a, b) <= h;
                     },
                     std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h,
                     std::max(a.y, b.y) + h};
    }
    Log::ErrorF("{}: unknown shape type \"{}\"; skipped", where, type);
    return {};
}

}  // namespace

Bitmap RasteriseIcon(const nlohmann::json& icon, const std::string& source, int scale) {
    Bitmap img;
    Vector2 size{64, 64};
    if (!icon.is_object()) {
        Log::ErrorF("{}: an icon must be a JSON object", source);
        return img;
    }
    ReadField(icon, "size", size);
    if (size.x < 1 || size.y < 1 || size.x > 1024 || size.y > 1024) {
        Log::ErrorF("{}: icon size {} x {} is not in 1..1024", source, size.x, size.y);
        return img;
    }
    scale = std::clamp(scale, 1, 8);
    // A fractional size is cut before scaling: 64.5 at scale 2 gives 128 pixels.
    img.width = int(size.x) * scale;
    img.height = int(size.y) * scale;
    const float inv = 1.0f / float(scale);
    // Samples per pixel and axis: 4 x 4 at the icon's own size, 2 x 2 once it is drawn larger.
    const int kSamples = scale >= 2 ? 2 : 4;
    // Kept in floats so that stacked shapes do not add a rounding error at each layer.
    std::vector<float> acc(size_t(img.width) * img.height * 4, 0.0f);  // premultiplied RGBA
    if (icon.contains("shapes") && icon["shapes"].is_array()) {
        int index = 0;
        for (const auto& s : icon["shapes"]) {
            const std::string where = source + " shape " + std::to_string(index++);
            Inside inside = MakeShape(s, where);
            if (!inside) continue;
            Color c = Color::white();
            ReadField(s, "color", c);
            // Only the pixels of the shape's bounds (icon y grows upward, rows downward).
            const int px0 = std::max(0, int(std::floor(inside.x0 * scale))),
                      px1 = std::min(img.width, int(std::ceil(inside.x1 * scale)) + 1);
            // Top and bottom swap because rows run downward. At scale 1 in a 64 pixel icon, a
            // shape from y = 2 to 62 gives rows 1 to 62, a pixel of margin included. The limits to
            // the image keep a shape that hangs over the edge from writing outside the buffer.
            const int py0 = std::max(0, img.height - int(std::ceil(inside.y1 * scale)) - 1);
            const int py1 = std::min(img.height, img.height - int(std::floor(inside.y0 * scale)) + 1);
            for (int y = py0; y < py1; ++y)
                for (int x = px0; x < px1; ++x) {
                    // Samples sit at the centres of a grid within the pixel: with four per axis,
                    // at 0.125, 0.375, 0.625 and 0.875.
                    int hits = 0;
                    // Row 0 is the top; icon coordinates grow upward from the bottom.
                    for (int sy = 0; sy < kSamples; ++sy)
                        for (int sx = 0; sx < kSamples; ++sx)
                            hits += inside.inside((x + (sx + 0.5f) / kSamples) * inv,
                                                  (img.height - y - (sy + 0.5f) / kSamples) * inv);
                    if (!hits) continue;
                    // Coverage acts as alpha: 8 hits of 16 with an opaque colour give 0.5. Two
                    // opaque shapes that each cover half a pixel therefore reach 0.75 together,
                    // not 1.
                    const float a = c.a * float(hits) / (kSamples * kSamples);
                    float* p = &acc[(size_t(y) * img.width + x) * 4];
                    p[0] = c.r * a + p[0] * (1 - a);
                    p[1] = c.g * a + p[1] * (1 - a);
                    p[2] = c.b * a + p[2] * (1 - a);
                    p[3] = a + p[3] * (1 - a);
                }
        }
    } else {
        Log::ErrorF("{}: an icon needs a \"shapes\" array", source);
    }
    img.rgba.resize(acc.size());
    for (size_t i = 0; i < acc.size(); i += 4) {
        // Dividing by alpha undoes the premultiplication: red 0.5 at alpha 0.5 becomes 255 with
        // alpha 128. Pixels no shape touched have alpha 0 and skip the division.
        const float a = acc[i + 3];
        for (int k = 0; k < 3; ++k)
            img.rgba[i + k] = uint8_t(std::lround(Mathf::Clamp01(a > 0 ? acc[i + k] / a : 0) * 255));
        img.rgba[i + 3] = uint8_t(std::lround(Mathf::Clamp01(a) * 255));
    }
    return img;
}

}  // namespace fw
