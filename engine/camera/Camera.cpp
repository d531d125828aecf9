/*
 * Keeps a camera's projection settings and converts points between world, viewport and screen
 * pixels. Setters and Load check sizes, angles and clip planes before storing them, because the
 * matrices and conversions use the stored values unchecked. Nothing is cached: each call reads the
 * transform and screen size again, so a moved object or resized window counts at once. Screen
 * conversions all pass through viewport coordinates, and z stays the distance along forward, which
 * lets a point be carried there and back.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/DesignResolution.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Scene.h"

namespace fw {

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    Scene& scene = engine->scene();
    for (SceneObject* o : scene.FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return scene.FindObjectOfType<Camera>();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return out;
    for (Transform* root : engine->scene().roots())
        for (Camera* c : root->gameObject()->GetComponentsInChildren<Camera>(false))
            if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in the order the scene walk found them, so
    // their draw order doesn't change between calls.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

void Camera::SetOrthographic(bool o) {
    orthographic_ = o;
    if (!o && !(near_ > 0)) {
        Log::ErrorF("Camera: a perspective camera needs a near plane > 0, not {}; 0.3 is used", near_);
        near_ = 0.3f;
        // Raising near can put it past far: planes of -10 and 0.1 become 0.3 and 1000, while -10
        // and 50 become 0.3 and 50.
        if (!(far_ > near_)) far_ = 1000;
    }
}

void Camera::SetOrthographicSize(float size) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(size > 0) || !std::isfinite(size)) {
        Log::ErrorF("Camera: orthographic size {} refused (must be > 0); {} kept", size, orthographicSize_);
        return;
    }
    orthographicSize_ = size;
}

void Camera::SetFieldOfView(float degrees) {
    if (!(degrees > 0 && degrees < 180)) {
        Log::ErrorF("Camera: field of view {} refused (must be in (0, 180) degrees); {} kept", degrees,
                    fieldOfView_);
        return;
    }
    fieldOfView_ = degrees;
}

// The pair is judged against the current projection and stored whole or not at all, so one bad
// value also discards the good one.
void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // An orthographic camera may see behind its position (near < 0); a perspective one may not.
    bool ok = std::isfinite(nearPlane) && std::isfinite(farPlane) && nearPlane < farPlane &&
              (orthographic_ || nearPlane > 0);
    if (!ok) {
        Log::ErrorF("Camera: clip planes {} .. {} refused; {} .. {} kept", nearPlane, farPlane, near_, far_);
        return;
    }
    near_ = nearPlane;
    far_ = farPlane;
}

Vector2 Camera::screenSize() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->screenSize() : kDesignResolution;
}

float Camera::aspect() const {
    Vector2 s = screenSize();
    return (s.x > 0 && s.y > 0) ? s.x / s.y : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Our world is left-handed with the camera looking along +z; OpenGL's view space is
    // right-handed looking down -z: the same axes with z flipped.
    const Transform* t = transform();
    // Read right to left: move the camera to the origin, undo its rotation, then flip z. A point 5
    // units straight ahead ends at z = -5.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) *
           Matrix4x4::Translate(-t->position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    // The inverse of worldToCameraMatrix: the same steps undone in reverse order, the z flip being
    // its own inverse.
    return Matrix4x4::Translate(t->position()) * Matrix4x4::Rotate(t->rotation()) *
           Matrix4x4::Scale({1, 1, -1});
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic_) {
        // The size fixes the height and the width follows the screen: size 5 on 750 x 1334 shows
        // about 2.81 units to either side.
        float h = orthographicSize_, w = orthographicSize_ * a;
        return Matrix4x4::Ortho(-w, w, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    // View space looks down -z, so the sign is turned to make points in front positive.
    float depth = -view.z;
    Vector4 clip = projectionMatrix() * Vector4{view.x, view.y, view.z, 1};
    // In perspective, w equals the depth and is zero in the camera's plane, where the division
    // would blow up. Points behind the camera have a negative w and come out mirrored, so callers
    // must look at the sign of z. An orthographic w is 1.
    if (std::fabs(clip.w) < 1e-7f) return {0.5f, 0.5f, depth};
    return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, depth};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, d = viewport.z;
    Vector3 local;
    if (orthographic_) {
        local = {nx * orthographicSize_ * aspect(), ny * orthographicSize_, d};
    } else {
        // Half the view's height at distance 1. With 60 degrees it is about 0.577, so at depth 10
        // the top edge lies 5.77 units above the axis.
        float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        local = {nx * d * tanHalf * aspect(), ny * d * tanHalf, d};
    }
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Vector2 s = screenSize();
    return {s.x > 0 ? screen.x / s.x : 0, s.y > 0 ? screen.y / s.y : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Vector2 s = screenSize();
    return {viewport.x * s.x, viewport.y * s.y, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    const Transform* t = transform();
    if (orthographic_) return Ray(origin, t->forward());
    float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    // The offset at depth 1 gives the direction, whatever the near distance: the screen's centre
    // yields (0, 0, 1), which is plain forward once rotated.
    Vector3 local{(viewport.x * 2 - 1) * tanHalf * aspect(), (viewport.y * 2 - 1) * tanHalf, 1};
    return Ray(origin, t->rotation() * local);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Load(const nlohmann::json& fields) {
    bool en = true;
    if (ReadField(fields, "enabled", en)) SetEnabled(en);
    bool ortho = orthographic_;
    // Set before the clip planes are read, since SetClipPlanes accepts a near plane <= 0 only when
    // orthographic. The direct assignment also skips the near plane change that SetOrthographic
    // makes.
    if (ReadField(fields, "orthographic", ortho)) orthographic_ = ortho;
    float v = 0;
    if (ReadField(fields, "orthographicSize", v)) SetOrthographicSize(v);
    if (ReadField(fields, "fieldOfView", v)) SetFieldOfView(v);
    // A field left out keeps its present value, and both go in together. Moving from 0.3 .. 1000
    // to 2000 .. 3000 one at a time would fail at the first step, with near beyond far.
    float n = near_, f = far_;
    bool hasNear = ReadField(fields, "nearClipPlane", n);
    bool hasFar = ReadField(fields, "farClipPlane", f);
    if (hasNear || hasFar) SetClipPlanes(n, f);
    ReadField(fields, "backgroundColor", background_);
    std::string flags;
    if (ReadField(fields, "clearFlags", flags)) {
        if (flags == "SolidColor" || flags == "Skybox")  // no skybox: a solid colour instead
            clearFlags_ = CameraClearFlags::SolidColor;
        else if (flags == "Depth")
            clearFlags_ = CameraClearFlags::Depth;
        else if (flags == "Nothing")
            clearFlags_ = CameraClearFlags::Nothing;
        else
            Log::ErrorF("Camera: clearFlags \"{}\" is not SolidColor, Depth or Nothing; SolidColor is used",
                        flags);
    }
    ReadField(fields, "depth", depth_);
    ReadField(fields, "cullingMask", cullingMask_);
}

}  // namespace fw
