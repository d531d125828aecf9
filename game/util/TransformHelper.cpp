// TransformHelper: conversions, transforms, curves and directions.
#include "game/util/TransformHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/util/ToolMgr.h"
#include "game/util/UIRootTwoD.h"

namespace {

// Logs the caller's name when there is no main camera and returns null, so each caller must test
// the result and choose its own fallback.
fw::Camera* MainCamera(const char* what) {
    fw::Camera* cam = fw::Camera::main();
    if (!cam) fw::Log::Error(std::string("TransformHelper.") + what + ": no main camera");
    return cam;
}

// Heights closer than this are a ray parallel to the plane: the division would blow up.
constexpr float kParallelEpsilon = 1e-6f;

}  // namespace

// Both canvas conversions take their size from here, which keeps them inverse to each other in x
// and y.
fw::Vector2 TransformHelper::CanvasSize() {
    if (UIRootTwoD* root = UIRootTwoD::Instance()) return root->NormalCanvasSize();
    return ToolMgr::windowScale;
}

fw::Vector3 TransformHelper::WorldToCanvas(const fw::Vector3& worldPos) {
    fw::Camera* cam = MainCamera("WorldToCanvas");
    if (!cam) return fw::Vector3::zero();
    return ScreenToCanvas(cam->WorldToScreenPoint(worldPos));
}

fw::Vector3 TransformHelper::ScreenToCanvas(const fw::Vector3& s) {
    fw::Vector2 screen = fw::Camera::screenSize();
    if (screen.x <= 0 || screen.y <= 0) return fw::Vector3::zero();
    fw::Vector2 c = CanvasSize();
    // Scales pixels to canvas units, then shifts the origin from the corner to the centre. On a
    // screen 1000 wide with a canvas 2000 wide, x = 750 gives 2 * 750 - 1000 = 500.
    return {c.x / screen.x * s.x - c.x / 2, c.y / screen.y * s.y - c.y / 2, 0};
}

fw::Vector3 TransformHelper::CanvasToScreen(const fw::Vector3& p) {
    fw::Vector2 screen = fw::Camera::screenSize();
    fw::Vector2 c = CanvasSize();
    // A canvas without extent would divide by zero below; the bottom left pixel is returned
    // instead, with z kept.
    if (c.x <= 0 || c.y <= 0) return {0, 0, p.z};
    return {(p.x + c.x / 2) / c.x * screen.x, (p.y + c.y / 2) / c.y * screen.y, p.z};
}

fw::Vector3 TransformHelper::CanvasToWorld(const fw::Vector3& canvasPos) {
    fw::Camera* cam = MainCamera("CanvasToWorld");
    if (!cam) return fw::Vector3::zero();
    // canvasPos.z passes through CanvasToScreen unchanged and serves as the depth, so the caller
    // must set it to the wanted distance from the camera.
    return cam->ScreenToWorldPoint(CanvasToScreen(canvasPos));
}

fw::Vector3 TransformHelper::ScreenToWorld(const fw::Vector2& screenPos, float targetY) {
    fw::Camera* cam = MainCamera("ScreenToWorld");
    if (!cam) return {0, targetY, 0};
    // Two samples of the same pixel's ray, at depths 0 and 5, show how fast height changes with
    // depth.
    fw::Vector3 near = cam->ScreenToWorldPoint({screenPos.x, screenPos.y, 0});
    fw::Vector3 far = cam->ScreenToWorldPoint({screenPos.x, screenPos.y, 5});
    float a = near.y, b = far.y;
    if (std::fabs(a - b) < kParallelEpsilon) {
        fw::Log::Error("TransformHelper.ScreenToWorld: the camera ray is parallel to the plane y = " +
                       std::to_string(targetY) + "; using the ray's start at that height");
        return {near.x, targetY, near.z};
    }
    // Height is linear in depth along the ray, so the crossing follows by proportion. With a = 10,
    // b = 6 and targetY = 2, depth is 8 * 5 / 4 = 10.
    float depth = (a - targetY) * 5 / (a - b);
    return cam->ScreenToWorldPoint({screenPos.x, screenPos.y, depth});
}

bool TransformHelper::IsInView(const fw::Vector3& worldPos, bool isOrthograhic) {
    fw::Camera* cam = MainCamera("IsInView");
    if (!cam) return false;
    fw::Vector3 vp = cam->WorldToViewportPoint(worldPos);
    bool inside = vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1;
    // In a perspective view a point behind the camera can also project into the [0, 1] square,
    // hence the test on z.
    return inside && (isOrthograhic || vp.z > 0);
}

std::vector<fw::Vector3> TransformHelper::GetScreenBorder(float offset) {
    std::vector<fw::Vector3> points(4, fw::Vector3::zero());
    fw::Camera* cam = MainCamera("GetScreenBorder");
    if (!cam) return points;
    fw::Vector2 s = fw::Camera::screenSize();
    // Bottom left, top left, top right, bottom right. LimitPos relies on this order when it picks
    // its edges by index.
    const fw::Vector2 screen[4] = {
        {offset, offset}, {offset, s.y - offset}, {s.x - offset, s.y - offset}, {s.x - offset, offset}};
    int mask = fw::LayerMask::GetMask({"BorderCheck"});
    for (int i = 0; i < 4; ++i) {
        fw::Ray ray = cam->ScreenPointToRay({screen[i].x, screen[i].y, 0});
        fw::RaycastHit hit;
        if (fw::Physics::Raycast(ray.origin, ray.direction, hit, 1000, mask))
            points[static_cast<size_t>(i)] = hit.point;
    }
    return points;
}

void TransformHelper::LimitPos(fw::Transform* transform) {
    if (!transform) return;
    std::vector<fw::Vector3> b = GetScreenBorder(10);
    fw::Vector3 p = transform->position();
    // z is clamped first because the x limits below depend on it. The min and max are needed since
    // either corner may have the larger z, depending on how the camera faces.
    p.z = fw::Mathf::Clamp(p.z, std::min(b[0].z, b[2].z), std::max(b[0].z, b[2].z));
    // x of the line through two border points at depth z; a line without depth extent (the
    // points at one depth, as when the rays found nothing) gives its first point's x.
    auto xAt = [](const fw::Vector3& a, const fw::Vector3& c, float z) {
        // From (x -4, z 0) to (x -8, z 10), depth 5 gives -4 + 5 * -4 / 10 = -6. The equality test
        // avoids dividing by zero.
        return a.z == c.z ? a.x : a.x + (z - a.z) * (c.x - a.x) / (c.z - a.z);
    };
    // The side edges may slant in the world, so each limit is worked out at the object's own
    // depth.
    float left = xAt(b[0], b[1], p.z), right = xAt(b[3], b[2], p.z);
    p.x = fw::Mathf::Clamp(p.x, std::min(left, right), std::max(left, right));
    transform->SetPosition(p);
}

fw::Transform* TransformHelper::FindChildByRecursion(fw::Transform* parent, const std::string& childName) {
    if (!parent) return nullptr;
    // Direct children are tried before any descent, so a direct match wins over a deeper one under
    // an earlier sibling. The parent's own name is not tested.
    if (fw::Transform* direct = parent->Find(childName)) return direct;
    for (fw::Transform* child : parent->children())
        if (fw::Transform* found = FindChildByRecursion(child, childName)) return found;
    return nullptr;
}

void TransformHelper::LookAtTarget(const fw::Vector3& target, fw::Transform* transform, float rotationSpeed) {
    if (!transform) return;
    fw::Vector3 dir = target - transform->position();
    // A zero vector has no direction to look along, so the rotation is left as it is.
    if (dir.sqrMagnitude() == 0) return;
    // The fraction applies to the turn still remaining at each call, so repeated calls slow down
    // as they near the target, and the speed depends on how often this is called.
    transform->SetRotation(
        fw::Quaternion::Slerp(transform->rotation(), fw::Quaternion::LookRotation(dir), rotationSpeed));
}

// Here `target` holds angles, not a position as in LookAtTarget, so no check for a zero vector is
// needed.
void TransformHelper::DoRotate(const fw::Vector3& target, fw::Transform* transform, float rotateSpeed) {
    if (!transform) return;
    transform->SetRotation(
        fw::Quaternion::Slerp(transform->rotation(), fw::Quaternion::Euler(target), rotateSpeed));
}

fw::Vector3 TransformHelper::BezierPoint(float t, const fw::Vector3& p0, const fw::Vector3& p1,
                                         const fw::Vector3& p2, const fw::Vector3& p3) {
    float u = 1 - t;
    // The weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. The curve starts at
    // p0 and ends at p3, while p1 and p2 only pull it.
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

std::vector<fw::Vector3> TransformHelper::GetBezierPath(const fw::Vector3& start, const fw::Vector3& end,
                                                        float hight, bool startBase) {
    fw::Vector3 mid = (start + end) * 0.5f;
    // Replaces the averaged height instead of adding to it: start.y = 0, end.y = 4 and hight = 3
    // give 3 with startBase and 7 without.
    mid.y = (startBase ? start.y : end.y) + hight;
    return {start, mid, end};
}

fw::Vector2 TransformHelper::Tcircle(const fw::Vector2& p1, const fw::Vector2& p2, const fw::Vector2& p3,
                                     float& radius) {
    // The centre solves a*x + b*y = e and c*x + d*y = f (equal distance to the three points).
    float a = p1.x - p2.x, b = p1.y - p2.y, c = p1.x - p3.x, d = p1.y - p3.y;
    float e = ((p1.x * p1.x - p2.x * p2.x) + (p1.y * p1.y - p2.y * p2.y)) / 2;
    float f = ((p1.x * p1.x - p3.x * p3.x) + (p1.y * p1.y - p3.y * p3.y)) / 2;
    // Zero when the points are on one line or two of them coincide. For (0, 0), (2, 0), (0, 2): a
    // = d = -2, b = c = 0, e = f = -2 and det = -4, giving centre (1, 1) and radius about 1.41.
    float det = b * c - a * d;
    if (std::fabs(det) < 0.00001f) {
        // (0, 0) can also be a real centre, so callers must check for the negative radius to
        // recognise failure.
        radius = -1;
        return fw::Vector2::zero();
    }
    fw::Vector2 centre{-(d * e - b * f) / det, -(a * f - c * e) / det};
    radius = (p1 - centre).magnitude();
    return centre;
}

// Unlike ToolMgr::SignedAngleBetween, this keeps negative angles and gives 0 for equal directions.
float TransformHelper::GetAngle(const fw::Vector3& from, const fw::Vector3& to, const fw::Vector3& up) {
    float angle = fw::Vector3::Angle(from, to);
    return fw::Vector3::Dot(up, fw::Vector3::Cross(from, to)) < 0 ? -angle : angle;
}

fw::Vector3 TransformHelper::GetVerticalDir(const fw::Vector3& dir) {
    // Tested before dir.x, so a zero or purely vertical `dir` also ends here, without an error
    // line.
    if (dir.z == 0) return {0, 0, -1};
    if (dir.x == 0) {
        fw::Log::Error("TransformHelper.GetVerticalDir: dir.x is 0; using the perpendicular along x");
        return {dir.z > 0 ? -1.0f : 1.0f, 0, 0};
    }
    // The dot product with dir is -dir.z + dir.z = 0, whatever dir.y is. For (1, 0, 1) the result
    // is about (-0.71, 0, 0.71).
    return fw::Vector3{-dir.z / dir.x, 0, 1}.normalized();
}

fw::Vector3 TransformHelper::GetRotPos(const fw::Vector3& p, const fw::Vector3& c, float angle, bool yAxis) {
    return ToolMgr::GetRotPos(p, c, angle, yAxis);
}

float TransformHelper::Distance(const fw::Vector3& p1, const fw::Vector3& p2) {
    // Flattening both points drops the height difference: (0, 5, 0) and (3, 9, 4) are 5 apart.
    return fw::Vector3::Distance(TransToYZero(p1), TransToYZero(p2));
}

std::chrono::sys_seconds TransformHelper::TimeSpanToDateTime(long span) {
    // sys_seconds counts in UTC, so no local time zone is applied; a negative span gives a time
    // before 1970.
    return std::chrono::sys_seconds{std::chrono::seconds{span}};
}
