/*
 * Builds model, view and projection matrices, multiplies and inverts them, and applies them to
 * points and directions. Results start as a default Mat4, the identity, so the projections fill in
 * only what differs, and input they cannot use gives the identity back without an error. View gets
 * the inverse camera pose from TRS. In projection * view * model the model acts first;
 * MultiplyPoint then does the division by w that takes clip space to normalised device
 * coordinates.
 */
#include "engine/render/Mat4.h"

#include <cmath>

namespace fw::render {

// The first three columns are the images of the unit axes: each is rotated, then stretched by its
// own scale, which equals scaling before rotating. A half turn about y with s.x = 2 makes column 0
// (-2, 0, 0).
Mat4 Mat4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Mat4 r;
    const Vector3 cx = q * Vector3{1, 0, 0} * s.x;
    const Vector3 cy = q * Vector3{0, 1, 0} * s.y;
    const Vector3 cz = q * Vector3{0, 0, 1} * s.z;
    r.m[0] = cx.x, r.m[1] = cx.y, r.m[2] = cx.z, r.m[3] = 0;
    r.m[4] = cy.x, r.m[5] = cy.y, r.m[6] = cy.z, r.m[7] = 0;
    r.m[8] = cz.x, r.m[9] = cz.y, r.m[10] = cz.z, r.m[11] = 0;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
    return r;
}

Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    // An empty range would divide by zero below.
    if (r == l || t == b || f == n) return o;
    o.at(0, 0) = 2 / (r - l);
    o.at(1, 1) = 2 / (t - b);
    // Negative because view space looks along -z. With n = 1 and f = 3 the scale is -1 and the
    // offset -2, so z = -1 gives -1 and z = -3 gives 1.
    o.at(2, 2) = -2 / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

Mat4 Mat4::Perspective(float fovDegrees, float aspect, float n, float f) {
    Mat4 p;
    if (aspect <= 0 || n <= 0 || f <= n || fovDegrees <= 0) return p;
    // The cotangent of half the field of view: 90 degrees gives 1, so at depth d the view reaches
    // d up and down.
    const float c = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    p.at(0, 0) = c / aspect;
    p.at(1, 1) = c;
    p.at(2, 2) = -(f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    // Makes clip w equal -z, the distance in front of the eye, so the division by w shrinks far
    // things. The identity's 1 in the corner must be cleared too, or w would be off by one.
    p.at(3, 2) = -1;
    p.at(3, 3) = 0;
    return p;
}

Mat4 Mat4::View(const Vector3& position, const Quaternion& rotation) {
    const Quaternion inv = Quaternion::Inverse(rotation.normalized());
    // Undoing a pose means moving back first and rotating second, so the translation is the
    // negated position turned by the inverse rotation.
    Mat4 v = TRS(inv * (position * -1.0f), inv, Vector3::one());
    // Negates the whole z row, translation included. An unrotated camera at z = -10 sees the world
    // origin at view z = -10, in front of it for GL.
    for (int c = 0; c < 4; ++c) v.at(2, c) = -v.at(2, c);
    return v;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector3 Mat4::MultiplyPoint(const Vector3& p) const {
    const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // An affine matrix gives w = 1. Under a perspective one, w nears 0 in the plane of the eye,
    // and points behind it have a negative w, which is still divided by.
    if (std::fabs(w) < 1e-12f) return {x, y, z};
    return {x / w, y / w, z / w};
}

// Leaves out column 3, so translation has no effect. Normals under uneven scale need the inverse
// transpose instead.
Vector3 Mat4::MultiplyVector(const Vector3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::Inverse() const {
    // Cofactor expansion (the 4x4 adjugate), as in the GLU reference implementation.
    const float* a = m;
    // Holds the transposed cofactors, not yet divided by the determinant.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column of the matrix, reusing the cofactors already found.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The limit is absolute and the determinant grows with the cube of a uniform scale: a scale of
    // 1e-7 gives about 1e-21 and counts as singular.
    if (std::fabs(det) < 1e-20f) return r;
    const float s = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * s;
    return r;
}

}  // namespace fw::render
