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
/// ordered from the bottom to the top. Faceted: each quad has its own four vertices and one
/// normal (the mean of its corners'), so flat shading gives every facet one colour.
void BuildLathe(MeshData& m, const std::vector<Vector4>& profile) {
    auto point = [&](size_t r, int s, Vector3& p, Vector3& n) {
        const float a = 2 * Mathf::PI * float(s) / kSegments;
        const float c = std::cos(a), sn = std::sin(a);
        p = {profile[r].x * c, profile[r].y, profile[r].x * sn};
        n = Vector3{profile[r].z * c, profile[r].w, profile[r].z * sn}.normalized();
    };
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < kSegments; ++s) {
            Vector3 p0, p1, q0, q1, n0, n1, m0, m1;
            point(r, s, p0, n0);
            point(r, s + 1, p1, n1);
            point(r + 1, s, q0, m0);
            point(r + 1, s + 1, q1, m1);
            const Vector3 n = (n0 + n1 + m0 + m1).normalized();
            // The angle runs from +x toward +z, clockwise about +y: p0, q0, q1, p1 wind
            // counter-clockwise seen from outside.
            AddQuad(m, p0, q0, q1, p1, n);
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
