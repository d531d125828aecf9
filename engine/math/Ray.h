#pragma once
// A half-line in world space: the camera's ray through a screen point, the physics module's ray
// casts.

#include "engine/math/Math.h"

namespace fw {

struct Ray {
    Vector3 origin;     // world units
    Vector3 direction;  // unit length when made through the constructor (zero stays zero)

    Ray() = default;
    /// A ray from `o` along `d` (normalized here).
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    /// The point `distance` world units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace fw
