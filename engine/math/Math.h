#pragma once
// Vectors, quaternions and colours of the engine. Left-handed, y up, z forward (the convention of
// the content: a camera at (-7, 14, -7) looks along +x+z and down). Angles in degrees unless a
// name says radians.

#include <algorithm>
#include <cmath>
#include <string>

namespace fw {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;
/// Clamps v to [lo, hi].
inline float Clamp(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}
/// Clamps v to [0, 1].
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
/// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
/// True when a and b differ by less than a relative tolerance.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
/// Rounds to the nearest integer (halves to even, like the content's tools expect).
inline int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }
    /// Length in the vector's own units.
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    /// Unit vector; the zero vector for lengths below 1e-5.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    /// Unsigned angle between a and b in degrees, 0 when either is zero.
    static float Angle(const Vector2& a, const Vector2& b);
    /// Angle from a to b in degrees, positive counter-clockwise.
    static float SignedAngle(const Vector2& a, const Vector2& b);
    static Vector2 zero() { return {}; }
    static Vector2 one() { return {1, 1}; }
};
inline Vector2 operator*(float s, const Vector2& v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0) {}
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }
    explicit operator Vector2() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector; the zero vector for lengths below 1e-5.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    /// Linear interpolation with t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * Mathf::Clamp01(t);
    }
    /// Unsigned angle between a and b in degrees, 0 when either is zero.
    static float Angle(const Vector3& a, const Vector3& b);
    /// Angle from a to b in degrees around `axis`, its sign that of Dot(axis, Cross(a, b)).
    static float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis);
    static Vector3 zero() { return {}; }
    static Vector3 one() { return {1, 1, 1}; }
    static Vector3 up() { return {0, 1, 0}; }
    static Vector3 down() { return {0, -1, 0}; }
    static Vector3 forward() { return {0, 0, 1}; }
    static Vector3 back() { return {0, 0, -1}; }
    static Vector3 right() { return {1, 0, 0}; }
    static Vector3 left() { return {-1, 0, 0}; }
};
inline Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

/// Unit quaternion rotation (x, y, z, w).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static Quaternion identity() { return {}; }
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;
    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    /// Rotation by Euler angles in degrees: z first, then x, then y (all about world-fixed axes).
    static Quaternion Euler(const Vector3& degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    /// The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;
    /// Rotation of `degrees` about `axis` (any length; zero axis gives identity).
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible;
    /// identity when forward is zero.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle between two rotations in degrees.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Spherical interpolation with t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    Quaternion normalized() const;
};

/// Linear RGBA colour, components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    /// Parses "#RRGGBB" or "#RRGGBBAA"; false (and `out` untouched) on anything else.
    static bool FromHex(const std::string& hex, Color& out);
};

std::string ToString(const Vector2& v);
std::string ToString(const Vector3& v);
std::string ToString(const Quaternion& q);

}  // namespace fw
