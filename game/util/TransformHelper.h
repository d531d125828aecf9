#pragma once
// Geometric conversions between world, screen and canvas coordinates, and small transform
// effects. Spaces: world units; screen pixels from the bottom left (z: distance along the main
// camera's forward); canvas units of the UI root's normal canvas with the origin at its centre.
// Conversions that need the main camera give a safe value with an error line when there is none.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"

namespace fw {
class Transform;
}

class TransformHelper {
  public:
    // --- world, screen and canvas
    /// World point to canvas units (main camera, then ScreenToCanvas); without a main camera:
    /// an error line and (0, 0, 0), the canvas centre.
    static fw::Vector3 WorldToCanvas(const fw::Vector3& worldPos);
    /// Screen pixels to canvas units with the origin at the canvas centre; z 0.
    static fw::Vector3 ScreenToCanvas(const fw::Vector3& screenPos);
    /// Canvas units to screen pixels (inverse of ScreenToCanvas); z kept.
    static fw::Vector3 CanvasToScreen(const fw::Vector3& canvasPos);
    /// CanvasToScreen, then the main camera's screen-to-world projection (z: depth); without a
    /// main camera: an error line and (0, 0, 0).
    static fw::Vector3 CanvasToWorld(const fw::Vector3& canvasPos);
    /// Where the main camera's ray through `screenPos` (pixels) meets the plane y = targetY. A
    /// ray parallel to the plane (or no main camera): an error line and the ray's start moved to
    /// that height.
    static fw::Vector3 ScreenToWorld(const fw::Vector2& screenPos, float targetY);
    /// The main camera's viewport coordinates of `worldPos` are within [0, 1] on both axes and,
    /// unless `isOrthograhic`, the point is in front of the camera. False without a main camera.
    static bool IsInView(const fw::Vector3& worldPos, bool isOrthograhic);
    /// Four world points where rays from the main camera through the screen points (offset,
    /// offset), (offset, height - offset), (width - offset, height - offset) and (width - offset,
    /// offset) meet the layer "BorderCheck" within 1000 units; a ray without a hit (or no main
    /// camera) leaves its point at the origin.
    static std::vector<fw::Vector3> GetScreenBorder(float offset);
    /// Keeps the transform inside the border at offset 10: z clamped between the first and third
    /// border points' z, then x between the lines through border points 1-2 and 4-3 at that
    /// depth; y unchanged.
    static void LimitPos(fw::Transform* transform);
    /// Size of the UI root's normal canvas in canvas units (the design size without a root).
    static fw::Vector2 CanvasSize();

    // --- transforms
    /// The child named (or at the path) `childName`, else the first match depth first through
    /// the children in order; null when none or `parent` is null.
    static fw::Transform* FindChildByRecursion(fw::Transform* parent, const std::string& childName);
    /// Turns the rotation toward looking at `target` (world) by the fraction `rotationSpeed`
    /// (0..1); nothing when the target is the transform's own position.
    static void LookAtTarget(const fw::Vector3& target, fw::Transform* transform, float rotationSpeed);
    /// Turns the rotation toward the Euler angles `target` (degrees) by the fraction `rotateSpeed`.
    static void DoRotate(const fw::Vector3& target, fw::Transform* transform, float rotateSpeed);

    // --- curves, angles and directions
    /// The cubic Bezier point at t.
    static fw::Vector3 BezierPoint(float t, const fw::Vector3& p0, const fw::Vector3& p1,
                                   const fw::Vector3& p2, const fw::Vector3& p3);
    /// {start, the midpoint raised to start's (startBase) or end's height + hight, end}.
    static std::vector<fw::Vector3> GetBezierPath(const fw::Vector3& start, const fw::Vector3& end,
                                                  float hight, bool startBase);
    /// Centre of the circle through three points, its radius in `radius`; points on one line:
    /// centre (0, 0) and radius -1.
    static fw::Vector2 Tcircle(const fw::Vector2& pt1, const fw::Vector2& pt2, const fw::Vector2& pt3,
                               float& radius);
    /// Angle between from and to in degrees (0..180), negative when Dot(up, from x to) < 0.
    static float GetAngle(const fw::Vector3& from, const fw::Vector3& to, const fw::Vector3& up);
    /// A horizontal unit vector perpendicular to `dir`: (-dir.z / dir.x, 0, 1) normalized, or
    /// (0, 0, -1) when dir.z is 0. dir.x = 0 (the formula divides by it): an error line and the
    /// limit of the formula as x shrinks to 0 from above, (-sign(dir.z), 0, 0).
    static fw::Vector3 GetVerticalDir(const fw::Vector3& dir);
    /// p rotated about c by `angle` degrees (as ToolMgr::GetRotPos).
    static fw::Vector3 GetRotPos(const fw::Vector3& p, const fw::Vector3& c, float angle, bool yAxis);
    /// Distance in world units ignoring height.
    static float Distance(const fw::Vector3& p1, const fw::Vector3& p2);
    /// v with y = 0.
    static fw::Vector3 TransToYZero(const fw::Vector3& v) { return {v.x, 0, v.z}; }
    /// v with y = value.
    static fw::Vector3 TransToTargetY(const fw::Vector3& v, float value) { return {v.x, value, v.z}; }
    /// 1970-01-01 00:00:00 plus `span` seconds.
    static std::chrono::sys_seconds TimeSpanToDateTime(long span);

    // --- random (the engine's seeded generator)
    /// Euler angles with x and z in [0, 360], and y too with `needY` (else 0).
    static fw::Vector3 GetRandomAngle(bool needY);
    /// `base` plus a random offset in [min, max] on x and z, and on y with `needY`.
    static fw::Vector3 GetRandomPos(const fw::Vector3& base, float min, float max, bool needY);
    /// A point at a random distance in [min, max] and a random bearing on the horizontal circle
    /// around `base`; with `needY` also a random height offset in [min, max].
    static fw::Vector3 GetRandomCirclePos(const fw::Vector3& base, float min, float max, bool needY);
    /// Removes a uniformly chosen element (its first occurrence) and returns it; empty list: an
    /// error line and nothing.
    template <class T>
    static std::optional<T> GetListRandomValueAndRemove(std::vector<T>& list) {
        if (list.empty()) {
            fw::Log::Error("GetListRandomValueAndRemove: the list is empty");
            return std::nullopt;
        }
        T v =
            list[static_cast<size_t>(fw::Engine::Current().random().Range(0, static_cast<int>(list.size())))];
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == v) {
                list.erase(it);
                break;
            }
        return v;
    }

    // --- effects (tweens of the local scale; a null transform: an error line)
    /// A wobble: y scale to start - degree, start + degree, start while x goes the other way;
    /// 0.1 s per step, easing out, in, out along a sine.
    static void ShakeEffect(fw::Transform* transform, float startScale, float degree);
    /// Scale set to startScale, then to (o.x - d, o.y + d, o.z - d), (o.x + d/2, o.y - d/2,
    /// o.z + d/2) and o = originScale; 0.15 s per step, easing in along a sine.
    static void PuddingEffect(fw::Transform* transform, const fw::Vector3& originScale,
                              const fw::Vector3& startScale, float degree);
    /// Hit pause: time scale 0.2 and physics step 0.004 s with a 0.1 s shake of the main camera;
    /// after 0.03 s of game time the time scale is 1 and the physics step 0.02 s again.
    static void HitShack();
};
