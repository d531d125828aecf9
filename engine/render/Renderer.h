#pragma once
// The renderer: draws the scene (MeshRenderers lit by one directional light and ambient, blob
// shadows under moving things, particle bursts) from the main camera, then the UI canvases on
// top, into the current GL framebuffer. An engine service: engine.Service<Renderer>().
//
// It needs a current GL 3.3 core (or ES 3.0) context. Start() creates its GL objects and hooks
// FrameStage::Draw, so every Engine::Frame draws; headless runs never start it and draw nothing.
// Stop() (or the Window that owns the context, when it closes) releases them again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderScale.h"

namespace fw {

class Font;

namespace render {
struct CameraSetup;
struct DrawItem;
struct UiModel;
class UiBatch;
}  // namespace render

/// Look of the scene; defaults suit the game's bright diagonal view.
struct RenderSettings {
    Color clearColor{0.72f, 0.86f, 0.93f, 1};    // behind everything when no camera says otherwise
    Vector3 lightDirection{0.5f, -1.0f, 0.3f};   // world direction the light travels (normalized on use)
    Color lightColor{0.62f, 0.62f, 0.6f, 1};     // diffuse strength of the directional light
    Color ambientColor{0.46f, 0.47f, 0.52f, 1};  // light everywhere
    Color shadowColor{0.05f, 0.06f, 0.1f, 1};    // blob shadows (alpha comes from height)
    float shadowOpacity = 0.42f;                 // blob shadow alpha at zero height
    // The default camera, until the scene has a main Camera: orthographic, at this position,
    // looking at the world origin along the diagonal.
    Vector3 defaultCameraPosition{-7, 14, -7};
    float defaultOrthographicSize = 7.0f;  // half the view height, world units
    Vector3 uiLightDirection{0.35f, -0.55f,
                             0.75f};  // for 3D models in the UI (x right, y up, z into the screen)
    // The UI font: a baked font file (bake_font's output), or a TrueType file (a path ending in
    // ".ttf"), rasterised at start-up with the same packing the baker uses. Empty: Font/ui.font
    // under the content root. The web page takes the TrueType file: cut down to the packed code
    // points it is a fifth of the baked file's download.
    std::string fontPath;
    // The 3D view is drawn at this share of the target's size and stretched over it (the UI stays
    // at full resolution): (0, 1] fixes it, 0 lets the frame times pick it from 0.6 to 1. Full by
    // default: on llvmpipe the stretch pass costs more than the scene pixels it saves.
    float renderScale = 1;
    float frameBudget = 1.0f / 60;  // seconds a frame may take before the scale steps down
    // A plain quad over the whole overlay (a window's shade) is not drawn: everything under it is
    // mixed toward its colour as it is drawn, which looks the same within a step of rounding and
    // saves the rasteriser a blended pass over every pixel. Off: the shade is blended over at
    // its place (tests compare the two). Not used while the 3D view is scaled.
    bool foldFullScreenShade = true;
    // A file that keeps the linked programs' binaries from one run to the next, so that a later
    // start links them instead of compiling GLSL (less of the driver's memory, less time). Empty:
    // every program is compiled (tests, the web).
    std::string programCachePath;
};

/// What a frame drew (tests and benchmarks).
struct RenderCounters {
    int meshes = 0;     // MeshRenderers drawn in the scene pass
    int uiMeshes = 0;   // MeshRenderers drawn in the UI pass
    int shadows = 0;    // blob shadows
    int particles = 0;  // particle quads
    int uiQuads = 0;    // UI image and glyph quads
    int drawCalls = 0;
    int foldedShades = 0;  // full-screen shades mixed into what is under them, not drawn
};

class Renderer : public EngineService {
  public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    /// Creates the GL objects on the current context and hooks FrameStage::Draw (drawing into
    /// the default framebuffer at the engine's screen size). False, with an error line, when
    /// there is no usable context or the mesh program fails; the other programs are built when
    /// first used (a failure then is an error line, and that program draws nothing). Starting
    /// twice is harmless.
    bool Start();
    /// Reads the UI font (settings().fontPath, rasterising a TrueType file) now, without a GL
    /// context, so that the next Start only uploads it: for a start-up that has time to spare
    /// before its context is ready. Start reads the font itself otherwise. A font that cannot be
    /// read is an error line and no texts, as in Start. Does nothing once started.
    void LoadFont();
    /// Writes the program cache (settings().programCachePath), releases the GL objects and the
    /// Draw hook; the context must still be current.
    void Stop();
    /// Meets every pipeline state the passes use in the bound framebuffer, drawing nothing, so that
    /// a software rasteriser compiles the programs for them now rather than in the frames that
    /// first need them (the first frame, the first particles, the first window with a model). For
    /// a context that draws many frames, before the first; a one-off capture gains nothing. Does
    /// nothing before Start.
    void PrepareStates();
    /// True between a successful Start and Stop.
    bool started() const { return gpu_ != nullptr; }

    /// Draws the scene and the UI now into the bound framebuffer, `width` x `height` pixels.
    /// Does nothing before Start.
    void DrawFrame(int width, int height);
    /// Draws one frame offscreen (a framebuffer object of `width` x `height`) and returns its
    /// pixels, RGBA, in `order` (BottomFirst skips a flip); the engine's screen size reads `width` x
    /// `height` meanwhile.
    /// An empty image before Start or when the framebuffer cannot be made.
    Bitmap Capture(int width, int height, RowOrder order = RowOrder::TopFirst);
    /// Receives a captured frame a strip at a time: `count` rows of width x 4 bytes (RGBA), row i
    /// at `top + i * stride` bytes, top row first; returns false to stop the read-back.
    using StripSink = std::function<bool(const uint8_t* top, int count, std::ptrdiff_t stride)>;
    /// Draws one frame offscreen as Capture does and hands its pixels to `sink` in strips, from
    /// the top of the frame down, so no copy of the whole frame is ever made. False, with an error
    /// line, before Start or when the framebuffer cannot be made (sink never called), and when
    /// the sink stopped the read-back. `intoBoundFramebuffer`: the frame goes into the bound
    /// framebuffer, which the caller guarantees is `width` x `height` with depth and stencil (an
    /// offscreen window made at the capture's size), instead of a framebuffer of its own.
    bool CaptureStrips(int width, int height, const StripSink& sink, bool intoBoundFramebuffer = false);
    /// The largest width and height, in pixels, that Capture and CaptureStrips accept.
    static constexpr int kMaxCaptureSide = 8192;

    RenderSettings& settings() { return settings_; }
    /// Counts of the last frame drawn.
    const RenderCounters& counters() const { return counters_; }

    struct Gpu;  // GL objects (Renderer_local.h)

  private:
    /// Draws one frame into a framebuffer object of `width` x `height` (the engine's screen size
    /// reading that meanwhile), or into the bound framebuffer when `intoBoundFramebuffer`, and
    /// calls `read` while it is bound; false, with an error line, before Start or when the
    /// framebuffer cannot be made.
    bool DrawOffscreen(int width, int height, const std::function<void()>& read,
                       bool intoBoundFramebuffer = false);
    void DrawScene(int width, int height);
    void DrawView(const render::CameraSetup& camera);
    void DrawInstances(const std::vector<render::DrawItem>& items, const Matrix4x4& viewProjection,
                       const Vector3& lightDirection);
    /// Draws the meshes under Silhouette components, and their silhouettes where they are hidden.
    void DrawSilhouettes(const render::CameraSetup& camera);
    /// Collects the overlay canvases into the UI batch, fitting the UI root to `width` x `height`.
    void CollectOverlay(int width, int height);
    /// Draws a UI batch and its models; the overlay's ends the shade fold at the folded quad.
    void DrawUiBatch(const render::UiBatch& batch, const std::vector<render::UiModel>& models,
                     const Matrix4x4& projection, bool overlay);
    /// Draws the world canvases (in the 3D view), then the collected overlay.
    void DrawUI(int width, int height);
    /// Sets the shade fold of every program: `rgb` times `alpha` is mixed into each colour drawn
    /// with weight `alpha` (0: no fold).
    void SetShadeFold(const Color& rgb, float alpha);
    // The scaled 3D view (Renderer_Scale.cpp): Begin binds a framebuffer of the scaled size and
    // returns false when the view is drawn directly; Finish stretches it over the target.
    bool BeginScaledView(int width, int height);
    void FinishScaledView();
    void ReleaseScaledView();

    Engine& engine_;
    RenderSettings settings_;
    RenderCounters counters_;
    std::unique_ptr<Gpu> gpu_;
    std::unique_ptr<Font> loadedFont_;  // read by LoadFont, for the next Start
    bool fontLoaded_ = false;           // LoadFont ran since the last Start
    int drawHook_ = 0;
    render::RenderScale scale_;
    float viewScale_ = 1;    // of the frame being drawn
    double lastDrawAt_ = 0;  // seconds (steady clock) of the previous hooked frame; 0: none yet

    bool flushSceneFirst_ = false;       // a capture: the opaque pass and the scene are flushed early
    bool oneOffCapture_ = false;         // the capture draws into the bound framebuffer, once
    float shadeFold_[4] = {0, 0, 0, 0};  // the fold being drawn with (uShade); alpha 0: none
    size_t foldedQuad_ = SIZE_MAX;       // the overlay vertex where the folded shade starts
};

}  // namespace fw
