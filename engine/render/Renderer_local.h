#pragma once
// Internals of the renderer shared by its source files: GL objects, instance layouts and the
// per-frame scratch lists. Not a public header.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Font.h"
#include "engine/render/Gl.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpritePages.h"
#include "engine/render/UiBatch.h"

namespace fw {
class SceneObject;
class Transform;
class MeshRenderer;
}  // namespace fw

namespace fw::render {

/// One mesh instance as the lit shader reads it (attribute locations 2..9).
struct MeshInstance {
    float model[16];
    float color[4];
    float plane[4];         // world plane (n.xyz, d): the negative side is dark
    float dark[4];          // dark colour; alpha 1 = unlit
    float hiddenFaces = 0;  // of a box: bit i set leaves out face i (BoxFace order); 0 for other meshes
};

/// Points the instance attributes (locations 2..9) of the bound vertex array at the bound array
/// buffer, the first instance `offset` bytes in.
void PointInstanceAttributes(size_t offset);

/// A blob shadow or a particle, as the disc program reads it.
struct DiscInstance {
    float posSize[4];  // centre xyz (world), size (world units)
    float color[4];
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

/// The view a pass draws with.
struct CameraSetup {
    Matrix4x4 view, projection, viewProjection;
    Vector3 position, forward, right, up;  // world
    Color clear;
    bool clearColor = true;  // clear the colour buffer before drawing
    bool clearDepth = true;  // clear the depth buffer before drawing
    int cullingMask = -1;    // object layers drawn
};

/// A mesh instance of this frame, with what sorting and shadows need.
struct DrawItem {
    int meshKey = 0;
    bool reveal = false;  // a plane-reveal material (drawn with the reveal program)
    MeshInstance instance;
    float depth = 0;  // view-space distance (transparent sorting)
};

/// A 3D model placed under a UI object: its meshes in the UI's space.
struct UiModel {
    std::vector<DrawItem> items;
    float alpha = 1;       // canvas group alpha above it
    Matrix4x4 modelSpace;  // the plane-reveal material's model space
};

/// Key of the GPU mesh for a shape (capsules by their height in diameters, in steps of 1/20), at
/// full detail.
int MeshKey(MeshShape shape, float capsuleHeight);

/// A key plus `segments * kMeshDetailStep` is the same mesh with fewer segments (0: full detail).
constexpr int kMeshDetailStep = 100000;

/// `meshKey` at the detail its instance needs: a round mesh that covers few pixels under
/// `viewProjection` in a viewport `viewportHeight` pixels high gets fewer segments
/// (RoundMeshSegments); boxes, quads, large meshes and meshes at or behind the eye keep the key.
int DetailMeshKey(int meshKey, const MeshInstance& instance, const Matrix4x4& viewProjection,
                  float viewportHeight);

/// Marks in `hiddenFaces` the faces of the boxes in `items` (all drawn opaque, writing depth, in
/// one pass under `viewProjection`) that no view can see: a face whose front, a little way out,
/// lies inside another box of the list is behind that box's own faces. A box that reaches behind
/// the near plane hides nothing, since clipping opens it. Meshes of other shapes are left alone.
void HideCoveredBoxFaces(std::vector<DrawItem>& items, const Matrix4x4& viewProjection);

/// The world matrix of a mesh's shape inside its object: `center` and `size`.
Matrix4x4 ShapeMatrix(const MeshRenderer& mr, float& capsuleHeightOut);

/// Fills `item` with the instance of a MeshRenderer drawn with `world` (its object's matrix,
/// posed); `modelSpace` places a plane-reveal material's plane. False when it is invisible
/// (alpha 0); the instance is filled anyway.
bool BuildMeshInstance(MeshRenderer& mr, const Matrix4x4& world, const Matrix4x4& modelSpace, DrawItem& item);
/// The model matrix stored in an instance.
Matrix4x4 Matrix4x4FromInstance(const MeshInstance& inst);

/// The pose of an object that carries an animator, multiplied after its local transform; false
/// when the object has no animator (or it is disabled).
bool AnimatorPoseMatrix(SceneObject* o, Matrix4x4& pose, bool& visible);
/// True when the object carries an animator (the plane-reveal material's model space).
bool HasAnimator(const SceneObject* o);
/// Keeps `world` in `unposed`; for an object with an animator also points `modelSpace` at it
/// (the subtree's plane-reveal space) and multiplies the pose into `world`. False when the pose
/// hides the object (skip it and its children).
bool ApplyPose(SceneObject* o, Matrix4x4& world, Matrix4x4& unposed, const Matrix4x4*& modelSpace);
/// True when the object carries a Rigidbody or a CharacterController (gets a blob shadow).
bool HasBody(const SceneObject* o);
/// True when the object is part of the UI (a RectTransform or Canvas): drawn in the UI pass.
bool IsUIObject(const SceneObject* o);

/// The scene's enabled cameras in depth order, or the default diagonal orthographic camera
/// when there is none (`aspect` = width / height of the target).
std::vector<CameraSetup> ResolveCameras(Engine& engine, const RenderSettings& settings, float aspect);

/// Local transform of a scene object as a matrix.
Matrix4x4 LocalMatrix(const Transform* t);

}  // namespace fw::render

struct fw::Renderer::Gpu {
    explicit Gpu(const std::string& programCachePath) : programCache(programCachePath) {}

    render::ProgramCache programCache;  // binaries of the programs from earlier runs
    render::ShaderProgram meshProgram, revealProgram, discProgram, uiProgram, uiSolidProgram;
    render::ShaderProgram uiShadedProgram;  // textured UI under a folded shade
    std::map<int, render::GpuMesh> meshes;
    GLuint instanceVbo = 0;
    size_t instanceBytes = 0;    // capacity of instanceVbo
    size_t instanceCursor = 0;   // bytes of instanceVbo used this frame
    bool instanceOrphan = true;  // the next upload takes a fresh store (set at each frame start)
    GLuint cornerVbo = 0;        // the unit quad's corners (-1..1) for shadows and particles
    GLuint shadowVao = 0, shadowVbo = 0;
    size_t shadowBytes = 0;
    GLuint particleVao = 0, particleVbo = 0;
    size_t particleBytes = 0;
    GLuint uiVao = 0, uiVbo = 0;
    size_t uiBytes = 0;
    GLuint whiteTexture = 0;
    GLuint discTexture = 0;  // a soft white disc (UI particles)
    GLuint fontTexture = 0;
    std::unique_ptr<Font> font;  // null when the font could not be loaded (texts not drawn)
    render::SpritePages sprites;

    // Per-frame scratch, kept to reuse the memory.
    std::vector<render::DrawItem> opaque, transparent;
    std::vector<render::DrawItem> silhouetted;  // opaque meshes under a Silhouette, drawn after the rest
    std::vector<Color> silhouetteColors;        // the Silhouette colour of each, in the same order
    std::vector<render::DrawItem> xray;         // their flat copies for the hidden pixels
    std::vector<render::MeshInstance> upload;
    std::vector<bool> hiddenModels;  // overlay models of a UI batch hidden under a later twin
    std::vector<int> detailKeys;     // the mesh key of each instance of the current draw
    std::vector<render::DiscInstance> shadows;
    std::vector<render::DiscInstance> particles;
    render::UiBatch ui;  // the overlay canvases
    std::vector<render::UiModel> uiModels;
    render::UiBatch worldUi;  // the world canvases
    std::vector<render::UiModel> worldUiModels;
    Matrix4x4 lastViewProjection;  // of the last camera drawn (world canvases)

    // The scaled 3D view's framebuffer (sized on demand) and the target it is stretched over.
    struct ScaledView {
        GLuint fbo = 0, colour = 0, depth = 0;  // colour: a texture, drawn over the target
        GLuint quadVao = 0, quadVbo = 0;        // the stretched quad, in UiVertex layout
        int width = 0, height = 0;              // of the framebuffer's storage
        int drawWidth = 0, drawHeight = 0;      // of this frame's view
        int targetWidth = 0, targetHeight = 0;  // of the target
        GLint target = 0;                       // the framebuffer bound when the frame began
        bool active = false;                    // this frame's view is in `fbo`
    } scaled;

    render::GpuMesh& Mesh(int key);
};
