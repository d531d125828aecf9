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
    size_t item;                 // index in the list
    Matrix4x4 model, inverse;    // unit box to world, and back
    float axisLength[3];         // world length of each model axis
    Vector3 lo, hi;              // world bounds
    bool covers = false;         // can hide faces of others (invertible, wholly before the near plane)
};

bool IsBox(int meshKey) {
    return MeshShape(meshKey % kMeshDetailStep / 1000) == MeshShape::Box;
}

/// True when `p` (world) lies inside `s`, allowing kSlack world units past each side.
bool Inside(const Solid& s, const Vector3& p) {
    const Vector3 u = s.inverse.MultiplyPoint3x4(p);
    const float c[3] = {u.x, u.y, u.z};
    for (int k = 0; k < 3; ++k)
        if ((std::fabs(c[k]) - 0.5f) * s.axisLength[k] > kSlack) return false;
    return true;
}

}  // namespace

void HideCoveredBoxFaces(std::vector<DrawItem>& items, const Matrix4x4& viewProjection) {
    std::vector<Solid> solids;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].instance.hiddenFaces = 0;
        if (!IsBox(items[i].meshKey)) continue;
        Solid s;
        s.item = i;
        s.model = Matrix4x4FromInstance(items[i].instance);
        s.inverse = s.model.inverse();
        s.lo = {1e30f, 1e30f, 1e30f};
        s.hi = {-1e30f, -1e30f, -1e30f};
        bool beforeNear = true;
        for (int c = 0; c < 8; ++c) {
            const Vector3 p = s.model.MultiplyPoint3x4(
                {(c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f});
            s.lo = {std::min(s.lo.x, p.x), std::min(s.lo.y, p.y), std::min(s.lo.z, p.z)};
            s.hi = {std::max(s.hi.x, p.x), std::max(s.hi.y, p.y), std::max(s.hi.z, p.z)};
            const Vector4 clip = viewProjection * Vector4{p.x, p.y, p.z, 1};
            if (!(clip.z > -clip.w)) beforeNear = false;
        }
        bool invertible = false;
        for (int k = 0; k < 3; ++k) {
            const float* col = s.model.m + k * 4;
            s.axisLength[k] = std::sqrt(col[0] * col[0] + col[1] * col[1] + col[2] * col[2]);
        }
        for (float v : s.inverse.m) invertible = invertible || v != 0;
        s.covers = invertible && beforeNear;
        solids.push_back(s);
    }
    if (solids.size() < 2) return;

    // Only boxes whose bounds meet can cover each other: sweep along x.
    std::sort(solids.begin(), solids.end(), [](const Solid& a, const Solid& b) { return a.lo.x < b.lo.x; });
    std::vector<const Solid*> neighbours;
    for (size_t a = 0; a < solids.size(); ++a) {
        const Solid& sa = solids[a];
        neighbours.clear();
        const float m = kFront + kSlack;
        for (size_t b = 0; b < solids.size() && solids[b].lo.x <= sa.hi.x + m; ++b) {
            const Solid& sb = solids[b];
            if (b == a || !sb.covers || sb.hi.x < sa.lo.x - m) continue;
            if (sb.lo.y > sa.hi.y + m || sb.hi.y < sa.lo.y - m || sb.lo.z > sa.hi.z + m ||
                sb.hi.z < sa.lo.z - m)
                continue;
            neighbours.push_back(&sb);
        }
        if (neighbours.empty()) continue;
        const float* col[3] = {sa.model.m, sa.model.m + 4, sa.model.m + 8};
        const Vector3 axis[3] = {{col[0][0], col[0][1], col[0][2]},
                                 {col[1][0], col[1][1], col[1][2]},
                                 {col[2][0], col[2][1], col[2][2]}};
        const Vector3 centre{sa.model.m[12], sa.model.m[13], sa.model.m[14]};
        unsigned hidden = 0;
        for (int f = 0; f < 6; ++f) {
            const int k = f / 2, k1 = (k + 1) % 3, k2 = (k + 2) % 3;
            const float sign = f % 2 ? -1.0f : 1.0f;
            // The side the face is drawn from: its winding's normal, the cross product of the
            // other two axes (this holds for a flat or mirrored box too).
            Vector3 n = Vector3::Cross(axis[k1], axis[k2]) * sign;
            const float len = n.magnitude();
            if (!(len > 1e-12f)) continue;
            const Vector3 out = n * (kFront / len);
            const Vector3 mid = centre + axis[k] * (0.5f * sign) + out;
            Vector3 corners[4];
            for (int c = 0; c < 4; ++c)
                corners[c] = mid + axis[k1] * ((c & 1) ? 0.5f : -0.5f) + axis[k2] * ((c & 2) ? 0.5f : -0.5f);
            for (const Solid* sb : neighbours) {
                // A box is convex: holding the four corners, it holds the whole face.
                if (Inside(*sb, corners[0]) && Inside(*sb, corners[1]) && Inside(*sb, corners[2]) &&
                    Inside(*sb, corners[3])) {
                    hidden |= 1u << unsigned(f);
                    break;
                }
            }
        }
        items[sa.item].instance.hiddenFaces = float(hidden);
    }
}

}  // namespace fw::render
