// The views the scene pass draws with: the scene's cameras in depth order, or the default
// diagonal orthographic camera when there is none.
#include "engine/camera/Camera.h"
#include "engine/render/Renderer_local.h"
#include "engine/scene/SceneObject.h"

namespace fw::render {

namespace {

void SetAxes(CameraSetup& c, const Quaternion& rot) {
    c.forward = rot * Vector3::forward();
    c.right = rot * Vector3::right();
    c.up = rot * Vector3::up();
}

CameraSetup DefaultCamera(const RenderSettings& s, float aspect) {
    CameraSetup c;
    c.position = s.defaultCameraPosition;
    const Quaternion rot = Quaternion::LookRotation((Vector3{} - c.position).normalized());
    SetAxes(c, rot);
    // The engine's left-handed pose to GL's view space: the inverse pose with z mirrored.
    c.view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(Quaternion::Inverse(rot)) *
             Matrix4x4::Translate(-c.position);
    const float h = s.defaultOrthographicSize, w = h * aspect;
    c.projection = Matrix4x4::Ortho(-w, w, -h, h, 0.3f, 1000.0f);
    c.viewProjection = c.projection * c.view;
    c.clear = s.clearColor;
    return c;
}

}  // namespace

std::vector<CameraSetup> ResolveCameras(Engine& engine, const RenderSettings& settings, float aspect) {
    (void)engine;
    std::vector<CameraSetup> out;
    for (Camera* cam : Camera::allCameras()) {
        CameraSetup c;
        const Transform* t = cam->transform();
        c.position = t->position();
        SetAxes(c, t->rotation());
        c.view = cam->worldToCameraMatrix();
        c.projection = cam->projectionMatrix();
        c.viewProjection = c.projection * c.view;
        c.clear = cam->backgroundColor();
        c.clearColor = cam->clearFlags() == CameraClearFlags::SolidColor;
        c.clearDepth = cam->clearFlags() != CameraClearFlags::Nothing;
        c.cullingMask = cam->cullingMask();
        out.push_back(c);
    }
    if (out.empty()) out.push_back(DefaultCamera(settings, aspect));
    return out;
}

}  // namespace fw::render
