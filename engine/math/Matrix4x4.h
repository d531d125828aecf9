#pragma once
// A 4x4 matrix of floats, stored column-major (m[column * 4 + row]) so that data() can be handed
// to OpenGL as it is. Vectors are columns: p' = M * p, and A * B applies B first.
//
// The projection builders follow the OpenGL clip convention (right-handed view space looking down
// -z, depth mapped to [-1, 1]); Camera turns the engine's left-handed world into that view space.

#include "engine/math/Math.h"

namespace fw {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major, identity

    /// The element at (row, column), both 0..3.
    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
    /// Pointer to the 16 column-major floats (for glUniformMatrix4fv with transpose = false).
    const float* data() const { return m; }

    static Matrix4x4 identity() { return {}; }
    /// Every element 0.
    static Matrix4x4 zero();
    /// Translation by t.
    static Matrix4x4 Translate(const Vector3& t);
    /// Rotation by q.
    static Matrix4x4 Rotate(const Quaternion& q);
    /// Scale by s along each axis.
    static Matrix4x4 Scale(const Vector3& s);
    /// Translation * rotation * scale: a transform's local-to-parent matrix.
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
    /// OpenGL perspective projection: vertical field of view in degrees, aspect = width / height,
    /// near and far > 0 (world units). Identity when the arguments are degenerate.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    /// OpenGL orthographic projection of the view-space box [left, right] x [bottom, top] x
    /// [-far, -near]. Identity when the box is degenerate.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    /// The product: applies `o` first, then this matrix.
    Matrix4x4 operator*(const Matrix4x4& o) const;
    /// M * (v, 1) followed by the division by w (w near 0 leaves x, y, z undivided).
    Vector3 MultiplyPoint(const Vector3& v) const;
    /// M * (v, 1) without the projective division (affine matrices).
    Vector3 MultiplyPoint3x4(const Vector3& v) const;
    /// M * (v, 0): a direction, ignoring translation.
    Vector3 MultiplyVector(const Vector3& v) const;
    /// M * v for a full 4-vector.
    Vector4 operator*(const Vector4& v) const;
    /// Rows and columns swapped.
    Matrix4x4 transpose() const;
    /// The inverse; the zero matrix when the matrix is singular (|det| below 1e-12).
    Matrix4x4 inverse() const;
    /// The determinant (computed in doubles).
    float determinant() const;
    /// Exact element-wise equality.
    bool operator==(const Matrix4x4& o) const;
};

}  // namespace fw
