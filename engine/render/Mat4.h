#pragma once
// The renderer's 4x4 matrix: column-major floats (m[column * 4 + row]) as GL takes them, vectors
// as columns (p' = M * p; A * B applies B first). Internal to the renderer.

#include "engine/math/Math.h"

namespace fw::render {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 Identity() { return {}; }
    /// Translation * rotation * scale.
    static Mat4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
    static Mat4 Translate(const Vector3& t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    static Mat4 Scale(const Vector3& s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
    /// GL orthographic projection of view-space x in [l, r], y in [b, t], depth -n..-f to [-1, 1].
    static Mat4 Ortho(float l, float r, float b, float t, float n, float f);
    /// GL perspective projection (vertical field of view in degrees, aspect = width / height).
    static Mat4 Perspective(float fovDegrees, float aspect, float n, float f);
    /// The engine's left-handed camera pose (looking along its +z) to GL view space (looking
    /// along -z): the inverse of the unscaled pose, then z mirrored.
    static Mat4 View(const Vector3& cameraPosition, const Quaternion& cameraRotation);

    Mat4 operator*(const Mat4& o) const;
    /// M * (p, 1) with the division by w (w near 0 leaves the point undivided).
    Vector3 MultiplyPoint(const Vector3& p) const;
    /// M * (v, 0).
    Vector3 MultiplyVector(const Vector3& v) const;
    /// The inverse; the identity when the matrix is singular.
    Mat4 Inverse() const;
};

}  // namespace fw::render
