#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 12;     // from pole to pole of a sphere

void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // a, b, c, d counter-clockwise seen from the side `n` points to.
    const auto base = uint16_t(m.vertices.size());
    for (const Vector3& p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(uint16_t(base + i));
}

void BuildBox(MeshData& m) {
    const float h = 0.5f;
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
}

/// A surface of revolution about y from a profile of (radius, y, normal radius, normal y) points
/// ordered from the bottom to the top. Faceted: each quad between two profile points and two
/// angles has one normal (the mean of its corners'), so flat shading gives every facet one colour.
/// The grid's vertices are shared by the quads around them: a flat value comes from a triangle's
/// last vertex (the provoking vertex in OpenGL and OpenGL ES alike), so both triangles of a quad
/// end on the vertex at its own (ring, segment) corner, which carries that quad's normal. That is
/// under a third of the vertices of four per quad for the same triangles and the same pixels. The
/// triangles that collapse to a point at a pole are left out.
void BuildLathe(MeshData& m, const std::vector<Vector4>& profile) {
    auto point = [&](size_t r, int s, Vector3& p, Vector3& n) {
        const float a = 2 * Mathf::PI * float(s) / kSegments;
        const float c = std::cos(a), sn = std::sin(a);
        p = {profile[r].x * c, profile[r].y, profile[r].x * sn};
        n = Vector3{profile[r].z * c, profile[r].w, profile[r].z * sn}.normalized();
    };
    const size_t rows = profile.size();
    constexpr int cols = kSegments + 1;  // the seam's column is its own: its angle is 2 pi, not 0
    std::vector<Vector3> pos(rows * cols), nrm(rows * cols);
    for (size_t r = 0; r < rows; ++r)
        for (int s = 0; s < cols; ++s) point(r, s, pos[r * cols + size_t(s)], nrm[r * cols + size_t(s)]);
    const auto base = uint16_t(m.vertices.size());
    for (size_t r = 0; r < rows; ++r)
        for (int s = 0; s < cols; ++s) {
            const size_t i = r * cols + size_t(s);
            Vector3 n{0, 1, 0};  // the top row and the seam column end no triangle
            if (r + 1 < rows && s < kSegments)
                n = (nrm[i] + nrm[i + 1] + nrm[i + cols] + nrm[i + cols + 1]).normalized();
            m.vertices.push_back({pos[i], n});
        }
    auto degenerate = [&](size_t a, size_t b) { return (pos[a] - pos[b]).sqrMagnitude() < 1e-12f; };
    for (size_t r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // Corners p0 (this ring, this angle), p1 (the next angle), q0 and q1 on the next ring:
            // p0, q0, q1, p1 wind counter-clockwise seen from outside (the angle runs from +x
            // toward +z, clockwise about +y). Both triangles end on p0.
            const size_t p0 = r * cols + size_t(s), p1 = p0 + 1, q0 = p0 + cols, q1 = q0 + 1;
            if (!degenerate(q0, q1))
                for (size_t v : {q0, q1, p0}) m.indices.push_back(uint16_t(base + v));
            if (!degenerate(p0, p1))
                for (size_t v : {q1, p1, p0}) m.indices.push_back(uint16_t(base + v));
        }
}

void BuildDisc(MeshData& m, float y, float r, bool up) {
    const auto centre = uint16_t(m.vertices.size());
    const Vector3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= kSegments; ++s) {
        const float a = 2 * Mathf::PI * float(s) / kSegments;
        m.vertices.push_back({{r * std::cos(a), y, r * std::sin(a)}, n});
    }
    for (int s = 0; s < kSegments; ++s) {
        const auto a = uint16_t(centre + 1 + s), b = uint16_t(a + 1);
        if (up) {
            for (uint16_t i : {centre, b, a}) m.indices.push_back(i);
        } else {
            for (uint16_t i : {centre, a, b}) m.indices.push_back(i);
        }
    }
}

/// Half-sphere rings of radius 0.5 around y = yc, from the pole (top or bottom) to the equator.
void AppendHemisphere(std::vector<Vector4>& profile, float yc, bool top) {
    const int half = kRings / 2;
    for (int i = 0; i <= half; ++i) {
        // Bottom: angle from -90 (pole) up to 0; top: from 0 up to +90 (pole).
        const float deg = top ? 90.0f * float(i) / half : -90.0f + 90.0f * float(i) / half;
        const float a = deg * Mathf::Deg2Rad;
        const float c = std::cos(a), s = std::sin(a);
        profile.push_back({0.5f * c, yc + 0.5f * s, c, s});
    }
}

}  // namespace

MeshData BuildPrimitiveMesh(MeshShape shape, float capsuleHeight) {
    MeshData m;
    switch (shape) {
        case MeshShape::Box:
            BuildBox(m);
            break;
        case MeshShape::Sphere: {
            std::vector<Vector4> profile;
            AppendHemisphere(profile, 0, false);
            profile.pop_back();
            AppendHemisphere(profile, 0, true);
            BuildLathe(m, profile);
            break;
        }
        case MeshShape::Cylinder:
            BuildLathe(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}});
            BuildDisc(m, 0.5f, 0.5f, true);
            BuildDisc(m, -0.5f, 0.5f, false);
            break;
        case MeshShape::Capsule: {
            const float h = std::max(capsuleHeight, 1.0f);
            const float yc = (h - 1.0f) * 0.5f;  // centres of the end spheres
            std::vector<Vector4> profile;
            AppendHemisphere(profile, -yc, false);
            AppendHemisphere(profile, yc, true);
            BuildLathe(m, profile);
            break;
        }
        case MeshShape::Quad:
            AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 1});
            AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
            break;
    }
    return m;
}

}  // namespace fw
