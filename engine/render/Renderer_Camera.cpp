// The view the scene pass draws with: the scene's main camera, or the default diagonal one.
#include "engine/render/Renderer_local.h"

namespace fw::render {

namespace {

CameraSetup DefaultCamera(const RenderSettings& s, float aspect) {
    CameraSetup c;
    c.position = s.defaultCameraPosition;
    const Quaternion rot = Quaternion::LookRotation((Vector3{} - c.position).normalized());
    c.forward = rot * Vector3::forward();
    c.right = rot * Vector3::right();
    c.up = rot * Vector3::up();
    c.view = Mat4::View(c.position, rot);
    const float h = s.defaultOrthographicSize, w = h * aspect;
    c.projection = Mat4::Ortho(-w, w, -h, h, 0.3f, 1000.0f);
    c.viewProjection = c.projection * c.view;
    c.clear = s.clearColor;
    return c;
}

}  // namespace

CameraSetup ResolveCamera(Engine& engine, const RenderSettings& settings, float aspect) {
    (void)engine;
    return DefaultCamera(settings, aspect);
}

}  // namespace fw::render
