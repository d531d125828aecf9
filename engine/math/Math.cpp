/*
 * Implements vector angles, quaternion rotations, and text and hex conversions. Public angles are
 * in degrees and become radians only around the trigonometry. Euler and eulerAngles rely on the
 * same qy * qx * qz order, so they must change together.
 */
#include "engine/math/Math.h"

#include <cstdio>

namespace fw {

float Vector2::Angle(const Vector2& a, const Vector2& b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // Zero-length input has no direction, and returning here avoids dividing by zero. The clamp
    // below catches rounding that pushes the cosine just past 1, where acos would give NaN.
    if (d < 1e-15f) return 0;
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1, 1)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& a, const Vector2& b) {
    // The 2D cross product gives the turn's sign: (1, 0) to (0, 1) yields 1, so +90, and the
    // reverse yields -90. Zero counts as positive, so opposite vectors can give +180.
    float s = (a.x * b.y - a.y * b.x) >= 0 ? 1.0f : -1.0f;
    return Angle(a, b) * s;
}

float Vector3::Angle(const Vector3& a, const Vector3& b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0;
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1, 1)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
    float angle = Angle(a, b);
    // Negating the axis flips the sign, except when the product is 0, which counts as positive.
    float s = Dot(axis, Cross(a, b)) >= 0 ? 1.0f : -1.0f;
    return angle * s;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2(q x (q x v))
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Euler(const Vector3& d) {
    Quaternion qx = AngleAxis(d.x, Vector3::right());
    Quaternion qy = AngleAxis(d.y, Vector3::up());
    Quaternion qz = AngleAxis(d.z, Vector3::forward());
    // Applied to a vector, the product works from right to left: z first, then x, then y.
    return (qy * qx * qz).normalized();
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    // fmod keeps the sign, so -370 becomes -10 and then 350. The next test turns results within
    // rounding of a full turn into 0.
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of qy * qx * qz: the rotation matrix's third column is forward, second row is up.
    Quaternion q = normalized();
    float sx = 2.0f * (q.w * q.x - q.y * q.z);
    sx = Mathf::Clamp(sx, -1, 1);
    float ex, ey, ez;
    // Near a pitch of 90 or -90 yaw and roll turn about the same axis, so only their difference or
    // sum is recoverable: Euler(90, 50, 20) reads back as about (90, 30, 0).
    if (std::fabs(sx) > 0.99999f) {
        // Gimbal lock: put all of the yaw/roll into y.
        ex = std::asin(sx);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1 - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sx);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1 - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1 - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return {};
    // Half the angle, because the quaternion acts twice when rotating a vector: 90 degrees stores
    // the sine and cosine of 45.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return {};
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // forward parallel to up: pick any right vector.
        r = Vector3::Cross(Vector3::forward(), f).normalized();
        // Reached when the direction also lies along the forward axis, which makes the second
        // cross product zero too.
        if (r.sqrMagnitude() == 0) r = Vector3::right();
    }
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // Each branch first derives a component large enough to divide by. Identity has trace 3, so s
    // is 4 and w is 1; a half turn about y has trace -1 and takes the m11 branch.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180.
    // Angles below about 0.16 degrees are reported as 0.
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend follow the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) approaches 0 and the weights below would divide by it, so
    // a normalized straight blend is used.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return {};
    return {x / m, y / m, z / m, w / m};
}

bool Color::FromHex(const std::string& hex, Color& out) {
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    // Alpha starts at 255 and keeps it for the seven-character form. out is written only after
    // every digit has parsed, so a failure leaves it unchanged.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (hex.size() - 1) / 2; ++i) {
        unsigned b = 0;
        for (int k = 0; k < 2; ++k) {
            char c = hex[1 + i * 2 + k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            // "80" gives 8 * 16 + 0 = 128, which becomes about 0.502 after dividing by 255.
            b = b * 16 + static_cast<unsigned>(d);
        }
        v[i] = b;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

std::string ToString(const Vector2& v) {
    char b[64];
    // snprintf cuts text that exceeds the buffer, so huge components lose their tail.
    std::snprintf(b, sizeof b, "(%.2f, %.2f)", v.x, v.y);
    return b;
}
std::string ToString(const Vector3& v) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return b;
}
std::string ToString(const Quaternion& q) {
    char b[128];
    std::snprintf(b, sizeof b, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
    return b;
}

}  // namespace fw
