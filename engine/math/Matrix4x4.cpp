/*
 * Builds translation, rotation, scale and projection matrices, and multiplies, applies, inverts
 * and compares them. Most builders start from the identity that a default-constructed matrix holds
 * and overwrite only the elements that differ; Perspective and the product start from zero().
 * Elements are reached through at(row, column), so the storage order matters only to code that
 * walks m directly. Degenerate input raises no error: the projections return identity and
 * inverse() returns the zero matrix, so a caller that must know has to check for these.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace fw {

// The default constructor leaves ones on the diagonal, so all 16 elements are cleared explicitly.
Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    for (float& v : r.m) v = 0;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Normalizes first because the formula holds only for unit quaternions; another length would
// distort the result. A turn of 90 degrees about y has y = w = 0.7071, so yy = wy = 0.5, which
// makes at(0, 0) = 0 and at(0, 2) = 1: +z is carried to +x.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& quat) {
    Quaternion q = quat.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r = Rotate(q);
    // Scaling the columns of the rotation, not its rows, applies the scale before the rotation.
    // This equals Translate * Rotate * Scale without two full products.
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // The negated comparisons also reject NaN, which fails every ordered comparison.
    if (!(fovDegrees > 0 && fovDegrees < 180) || !(aspect > 0) || !(zNear > 0) || !(zFar > zNear)) return {};
    float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r = zero();
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Near 1 and far 3 give -2 here and -3 below: a point at z = -1 gets depth (2 - 3) / 1 = -1,
    // one at z = -3 gets (6 - 3) / 3 = 1.
    r.at(2, 2) = (zFar + zNear) / (zNear - zFar);
    r.at(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    // Makes the resulting w equal to -z, the distance in front of the eye, so the later division
    // by w shrinks far things. The element at (3, 3) must stay 0 for this, hence the start from
    // zero().
    r.at(3, 2) = -1;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Guards only the divisions; swapped bounds are accepted and mirror that axis.
    if (right == left || top == bottom || zFar == zNear) return {};
    Matrix4x4 r;
    // With left 0 and right 800 the factor is 0.0025 and the offset -1, so x = 0 maps to -1 and x
    // = 800 to 1.
    r.at(0, 0) = 2 / (right - left);
    r.at(1, 1) = 2 / (top - bottom);
    // Negative because the view looks down -z: z = -zNear must land on -1 and z = -zFar on 1.
    r.at(2, 2) = -2 / (zFar - zNear);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The sums go into a separate matrix, so both operands stay readable even when the result is
    // assigned back to one of them.
    Matrix4x4 r = zero();
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& v) const {
    Vector4 p = *this * Vector4{v.x, v.y, v.z, 1};
    // Dividing by a w this small would give huge or infinite coordinates.
    if (std::fabs(p.w) < 1e-12f) return {p.x, p.y, p.z};
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& v) const {
    Vector4 p = *this * Vector4{v.x, v.y, v.z, 1};
    return {p.x, p.y, p.z};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    // w = 0 cancels the translation column. Scale still applies, so the result of a unit vector
    // need not have unit length.
    Vector4 p = *this * Vector4{v.x, v.y, v.z, 0};
    return {p.x, p.y, p.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = at(c, row);
    return r;
}

// Cofactor expansion in 2x2 sub-determinants; doubles keep perspective matrices with a far plane
// of 1000 accurate enough for a round trip.
float Matrix4x4::determinant() const {
    // The s terms come from the two upper rows and the c terms from the two lower ones. Each
    // product pairs complementary columns: s0 uses columns 0 and 1, c5 uses 2 and 3.
    auto a = [this](int r, int c) { return static_cast<double>(at(r, c)); };
    double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1), s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3), s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3), s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3), c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2), c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2), c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

// Divides the adjugate by the determinant, using the same sub-determinants as determinant(); the
// two must keep matching signs and indices.
Matrix4x4 Matrix4x4::inverse() const {
    auto a = [this](int r, int c) { return static_cast<double>(at(r, c)); };
    double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1), s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3), s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3), s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3), c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2), c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2), c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The limit is absolute: a uniform scale of 0.00005 has a determinant of 1.25e-13 and already
    // counts as singular.
    if (std::fabs(det) < 1e-12) return zero();
    double inv = 1.0 / det;
    double b[4][4];
    // b is the adjugate, already transposed. Its columns 0 and 1 need the c terms, columns 2 and 3
    // the s terms.
    b[0][0] = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3);
    b[0][1] = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3);
    b[0][2] = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3);
    b[0][3] = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3);
    b[1][0] = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1);
    b[1][1] = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1);
    b[1][2] = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1);
    b[1][3] = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1);
    b[2][0] = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0);
    b[2][1] = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0);
    b[2][2] = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0);
    b[2][3] = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0);
    b[3][0] = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0);
    b[3][1] = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0);
    b[3][2] = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0);
    b[3][3] = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0);
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = static_cast<float>(b[row][c] * inv);
    return r;
}

// No tolerance: a matrix times its inverse can differ from identity by rounding, and a NaN element
// makes a matrix unequal even to itself.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace fw
