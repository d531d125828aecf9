#pragma once
// Camera: a view of the world from its object's transform, looking along the object's forward
// (+z) with its up (+y) at the top of the screen. Orthographic (the game's fixed diagonal view) or
// perspective.
//
// Coordinate spaces of the conversions:
//   world     world units;
//   screen    pixels of Engine::screenSize() from the bottom-left corner; z is the distance from
//             the camera along its forward axis, in world units;
//   viewport  (0, 0) bottom left to (1, 1) top right of the screen; z as for screen.
// The camera's own scale is ignored. A perspective conversion of a point at depth 0 (in the
// camera's plane) has no screen position: x and y come back as the screen centre.
//
// Prefab fields: "orthographic", "orthographicSize", "fieldOfView",
// "nearClipPlane", "farClipPlane", "backgroundColor", "clearFlags" ("SolidColor", "Depth",
// "Nothing"), "depth", "cullingMask", "enabled".

#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/scene/Component.h"

namespace fw {

/// What the renderer clears before this camera draws.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
  public:
    /// The scene's main camera: the first enabled camera on an active object tagged "MainCamera"
    /// (depth first through the scene), else the first enabled camera on an active object in
    /// creation order; null when there is none. Needs a current engine.
    static Camera* main();
    /// Every enabled camera on an active object, ordered by depth (lowest first, then scene order).
    static std::vector<Camera*> allCameras();

    /// True for an orthographic projection. Turning perspective with a near plane <= 0 moves the
    /// near plane to 0.3 (error line).
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool o);
    /// Half the view's height in world units (orthographic); values <= 0 are refused (error line).
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);
    /// Vertical field of view in degrees (perspective), in (0, 180); others are refused.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    /// Near and far clip distances in world units along forward; need 0 < near < far
    /// (perspective) or near < far (orthographic); a bad pair is refused with an error line.
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);
    /// Clear colour of the view.
    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    /// Draw order among cameras: lower depths draw first.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    /// Bit mask of the object layers this camera draws (all by default).
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }

    /// Screen size in pixels (Engine::screenSize(): the window's, or 750 x 1334 headless).
    static Vector2 screenSize();
    int pixelWidth() const { return static_cast<int>(screenSize().x); }
    int pixelHeight() const { return static_cast<int>(screenSize().y); }
    /// Width / height of the screen; 1 for an empty screen.
    float aspect() const;

    /// World to view space (OpenGL convention: right-handed, looking down -z).
    Matrix4x4 worldToCameraMatrix() const;
    /// View space to world.
    Matrix4x4 cameraToWorldMatrix() const;
    /// View space to OpenGL clip space for this camera's projection and the screen's aspect.
    Matrix4x4 projectionMatrix() const;

    /// World point to screen pixels (z: distance along forward).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// Screen pixels (z: distance along forward) to a world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// World point to viewport coordinates (z: distance along forward).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// Viewport coordinates (z: distance along forward) to a world point.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// Screen pixels to viewport coordinates (z kept).
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    /// Viewport coordinates to screen pixels (z kept).
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// The ray through a screen point (z ignored): from the near plane, along forward for an
    /// orthographic camera, away from the camera's position for a perspective one.
    Ray ScreenPointToRay(const Vector3& screen) const;
    /// The ray through a viewport point (z ignored), as ScreenPointToRay.
    Ray ViewportPointToRay(const Vector3& viewport) const;

    /// Reads the prefab fields listed at the top; bad values: error line, default kept.
    void Load(const nlohmann::json& fields) override;

  private:
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    Color background_{0.192f, 0.302f, 0.475f, 1};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    float depth_ = -1;
    int cullingMask_ = -1;
};

}  // namespace fw
