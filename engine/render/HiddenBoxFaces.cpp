// Box faces that no view can see. The levels are built from boxes that rest on and against each
// other: a floor slab's base under its top, a wall under its coping, a door frame in a wall. Their
// buried faces face into the neighbour, where the depth test rejects every one of their
// fragments, but a software rasteriser still walks and depth-tests each of them: on level 1 that
// was a third of the scene's rasterised pixels.
//
// The test is whole faces against one box at a time: a face is left out when the face moved a
// little along its normal lies inside another opaque box. Any ray that reaches the face from its
// front then goes through that box first, and entered it through a face nearer to the eye; that
// face is drawn, or was left out for the same reason because of a box nearer still, so the depth
// buffer ends as before. Faces covered only by several boxes together are kept: rare here, and
// the union test costs more than the pixels it would save.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Renderer_local.h"

namespace fw::render {

namespace {

// How far out along its normal a face is tested (world units): the covering box must be at least
// this thick in front of it.
constexpr float kFront = 0.005f;
// How far a face may reach past the covering box's sides (world units): float rounding on faces
// that end flush with their neighbour's, a few hundredths of a pixel at the game's zoom.
constexpr float kSlack = 0.002f;

struct Solid {
    size_t item = 0;  // index in the list
    Vector3 axis[3];  // the model's axes (world), each the box's full edge
    Vector3 centre;   // world
    Vector3 lo, hi;   // world bounds
    // Whether it can hide faces of others (invertible, wholly before the near plane): 1 or 0;
    // -1: not worked out yet.
    int covers = -1;
    Vector3 toLocal[3];  // rows of the inverse of the axes: local coordinate k = toLocal[k] . (p - centre)
    float axisLength[3] = {0, 0, 0};
};

bool IsBox(int meshKey) {
    return MeshShape(meshKey % kMeshDetailStep / 1000) == MeshShape::Box;
}

/// Works out whether `s` can cover other faces, and what it needs for Inside.
bool Covers(Solid& s, const Matrix4x4& viewProjection) {
    if (s.covers >= 0) return s.covers == 1;
    s.covers = 0;
    const Vector3 r0 = Vector3::Cross(s.axis[1], s.axis[2]), r1 = Vector3::Cross(s.axis[2], s.axis[0]),
                  r2 = Vector3::Cross(s.axis[0], s.axis[1]);
    const float det = Vector3::Dot(s.axis[0], r0);
    if (!(std::fabs(det) > 1e-9f)) return false;  // flat: no inside
    for (int c = 0; c < 8; ++c) {
        const Vector3 p = s.centre + s.axis[0] * ((c & 1) ? 0.5f : -0.5f) +
                          s.axis[1] * ((c & 2) ? 0.5f : -0.5f) + s.axis[2] * ((c & 4) ? 0.5f : -0.5f);
        const Vector4 clip = viewProjection * Vector4{p.x, p.y, p.z, 1};
        if (!(clip.z > -clip.w)) return false;  // clipped open by the near plane
    }
    s.toLocal[0] = r0 * (1 / det), s.toLocal[1] = r1 * (1 / det), s.toLocal[2] = r2 * (1 / det);
    for (int k = 0; k < 3; ++k) s.axisLength[k] = s.axis[k].magnitude();
    s.covers = 1;
    return true;
}

/// True when `p` (world) lies inside `s`, allowing kSlack world units past each side.
bool Inside(const Solid& s, const Vector3& p) {
    const Vector3 d = p - s.centre;
    for (int k = 0; k < 3; ++k)
        if ((std::fabs(Vector3::Dot(s.toLocal[k], d)) - 0.5f) * s.axisLength[k] > kSlack) return false;
    return true;
}

}  // namespace

void HideCoveredBoxFaces(std::vector<DrawItem>& items, const Matrix4x4& viewProjection) {
    std::vector<Solid> solids;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].instance.hiddenFaces = 0;
        if (!IsBox(items[i].meshKey)) continue;
        const float* m = items[i].instance.model;
        Solid s;
        s.item = i;
        for (int k = 0; k < 3; ++k) s.axis[k] = {m[k * 4], m[k * 4 + 1], m[k * 4 + 2]};
        s.centre = {m[12], m[13], m[14]};
        const Vector3 half{0.5f * (std::fabs(s.axis[0].x) + std::fabs(s.axis[1].x) + std::fabs(s.axis[2].x)),
                           0.5f * (std::fabs(s.axis[0].y) + std::fabs(s.axis[1].y) + std::fabs(s.axis[2].y)),
                           0.5f * (std::fabs(s.axis[0].z) + std::fabs(s.axis[1].z) + std::fabs(s.axis[2].z))};
        s.lo = s.centre - half;
        s.hi = s.centre + half;
        solids.push_back(s);
    }
    if (solids.size() < 2) return;

    // Only boxes whose bounds meet can cover each other: sweep along x.
    std::sort(solids.begin(), solids.end(), [](const Solid& a, const Solid& b) { return a.lo.x < b.lo.x; });
    const float m = kFront + kSlack;
    for (size_t a = 0; a < solids.size(); ++a) {
        const Solid& sa = solids[a];
        // Each face moved out by kFront: its four corners and its bounds.
        Vector3 corners[6][4], faceLo[6], faceHi[6];
        bool flat[6];
        for (int f = 0; f < 6; ++f) {
            const int k = f / 2, k1 = (k + 1) % 3, k2 = (k + 2) % 3;
            const float sign = f % 2 ? -1.0f : 1.0f;
            // The side the face is drawn from: its winding's normal, the cross product of the
            // other two axes (this holds for a flat or mirrored box too).
            const Vector3 n = Vector3::Cross(sa.axis[k1], sa.axis[k2]) * sign;
            const float len = n.magnitude();
            flat[f] = !(len > 1e-12f);
            if (flat[f]) continue;
            const Vector3 mid = sa.centre + sa.axis[k] * (0.5f * sign) + n * (kFront / len);
            faceLo[f] = {1e30f, 1e30f, 1e30f};
            faceHi[f] = {-1e30f, -1e30f, -1e30f};
            for (int c = 0; c < 4; ++c) {
                const Vector3 p =
                    mid + sa.axis[k1] * ((c & 1) ? 0.5f : -0.5f) + sa.axis[k2] * ((c & 2) ? 0.5f : -0.5f);
                corners[f][c] = p;
                faceLo[f] = {std::min(faceLo[f].x, p.x), std::min(faceLo[f].y, p.y),
                             std::min(faceLo[f].z, p.z)};
                faceHi[f] = {std::max(faceHi[f].x, p.x), std::max(faceHi[f].y, p.y),
                             std::max(faceHi[f].z, p.z)};
            }
        }
        unsigned hidden = 0;
        for (size_t b = 0; b < solids.size() && solids[b].lo.x <= sa.hi.x + m; ++b) {
            Solid& sb = solids[b];
            if (b == a || sb.hi.x < sa.lo.x - m || sb.lo.y > sa.hi.y + m || sb.hi.y < sa.lo.y - m ||
                sb.lo.z > sa.hi.z + m || sb.hi.z < sa.lo.z - m)
                continue;
            for (int f = 0; f < 6; ++f) {
                if (flat[f] || (hidden >> f) & 1u) continue;
                // A face inside the box is inside its bounds.
                const Vector3 &lo = faceLo[f], &hi = faceHi[f];
                if (lo.x < sb.lo.x - kSlack || lo.y < sb.lo.y - kSlack || lo.z < sb.lo.z - kSlack ||
                    hi.x > sb.hi.x + kSlack || hi.y > sb.hi.y + kSlack || hi.z > sb.hi.z + kSlack)
                    continue;
                if (!Covers(sb, viewProjection)) break;
                // A box is convex: holding the four corners, it holds the whole face.
                if (Inside(sb, corners[f][0]) && Inside(sb, corners[f][1]) && Inside(sb, corners[f][2]) &&
                    Inside(sb, corners[f][3]))
                    hidden |= 1u << unsigned(f);
            }
        }
        items[sa.item].instance.hiddenFaces = float(hidden);
    }
}

}  // namespace fw::render
