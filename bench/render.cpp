// Frame time of drawing a level-sized scene at the design resolution, offscreen: 150 boxes (floor
// tiles, walls, crates), 10 animated models with blob shadows, a particle burst and a full HUD.
// Each iteration is one engine frame (animators, particles, the renderer's Draw hook) plus the
// swap and a one-pixel read that waits for the rasteriser to finish.
//
//   bench_render --startup-only   start-up (ms from main to the first frame read back) and
//                                 peak RSS, to compare with bench_bare_gl
//   bench_render [--frames N]     the same, then N timed frames (default 600): median, p99 and max,
//                                 milliseconds per megapixel, the median at render scales 0.8 and
//                                 0.6, then the Google Benchmark run
//   bench_render --screenshot F   writes the level scene as a PNG after a second of frames and exits
//
// On 2 cores: taskset -c 0,1 env LP_NUM_THREADS=2 build/default/bench/bench_render
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/core/DesignResolution.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

using namespace fw;

namespace {

constexpr int kW = kDesignWidth, kH = kDesignHeight;

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper
// middle value: of 4 samples, v[2]. No samples give 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The process's high-water mark, in kilobytes on Linux. It never falls, so the value printed at
// the end also covers the start-up peak.
long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Returns the component so that a caller can set more on it, as BuildLevel does for the models'
// shadows.
MeshRenderer* AddMesh(SceneObject* o, MeshShape shape, Vector3 size, Color c, Vector3 center = {}) {
    auto* m = o->AddComponent<MeshRenderer>();
    m->shape = shape;
    m->size = size;
    m->color = c;
    m->center = center;
    return m;
}

/// A level-sized scene: 10 x 10 floor tiles, 30 wall blocks, 20 crates and pillars (150 boxes),
/// 10 walking or idling models, a looping particle effect and the camera.
void BuildLevel(Engine& e) {
    Scene& s = e.scene();
    SceneObject* level = s.CreateObject("Scene_01");
    // Counts floor, walls and crates across the three loops below and is checked after them.
    // Models and their heads are not included.
    int boxes = 0;
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z, ++boxes) {
            SceneObject* t = s.CreateObject("tile", level->transform());
            // Centres the 10 x 10 floor on the origin, with tile centres from -4.5 to 4.5. At half
            // a unit thick and y -0.25, the top face lies at y 0, where everything else stands.
            t->transform()->SetLocalPosition({x - 4.5f, -0.25f, z - 4.5f});
            const bool dark = (x + z) % 2 == 0;
            AddMesh(t, MeshShape::Box, {1, 0.5f, 1},
                    dark ? Color{0.78f, 0.8f, 0.86f} : Color{0.86f, 0.88f, 0.93f});
        }
    for (int i = 0; i < 30; ++i, ++boxes) {
        SceneObject* w = s.CreateObject("wall", level->transform());
        // Blocks 0 to 14 form one wall along x at z 5.2, and blocks 15 to 29 form the other along
        // z at x 5.2.
        const bool alongX = i < 15;
        // Spreads 15 blocks evenly over the floor's length: i % 15 = 0 gives -4.5, 7 gives 0 and
        // 14 gives 4.5. The divisor is 14 because 15 blocks have 14 gaps.
        const float t = float(i % 15) / 14.0f * 9 - 4.5f;
        w->transform()->SetLocalPosition(alongX ? Vector3{t, 0.75f, 5.2f} : Vector3{5.2f, 0.75f, t});
        AddMesh(w, MeshShape::Box, {0.7f, 1.5f, 0.7f}, {0.55f, 0.6f, 0.75f});
    }
    for (int i = 0; i < 20; ++i, ++boxes) {
        SceneObject* c = s.CreateObject("crate", level->transform());
        // Four rows of five. i / 5 is an integer division made before the cast, so crate 7 is
        // column 2, row 1, at x 0 and z -1.1.
        c->transform()->SetLocalPosition({float(i % 5) * 1.8f - 3.6f, 0.3f, float(i / 5) * 2.2f - 3.3f});
        AddMesh(c, MeshShape::Box, {0.6f, 0.6f, 0.6f},
                i % 3 == 0 ? Color{0.95f, 0.3f, 0.3f} : Color{0.95f, 0.75f, 0.3f});
    }
    // 100 tiles + 30 wall blocks + 20 crates. Stops the program if an edit changes the load, since
    // timings would no longer compare with earlier ones.
    if (boxes != 150) std::abort();

    // One controller shared by all ten animators. Its states have a length and a loop flag but
    // name no clip.
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "Walk", "type": "bool"}],
        "layers": [{"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Idle", "length": 1.5, "loop": true},
            {"name": "Walk", "length": 0.8, "loop": true}]}]})"),
                                                   "bench controller");
    for (int i = 0; i < 10; ++i) {
        SceneObject* m = s.CreateObject("model", level->transform());
        // Two rows of five, placed between the crates' columns: model 7 is column 2, row 1, at x
        // 0.9 and z 1.1.
        m->transform()->SetLocalPosition({float(i % 5) * 1.8f - 2.7f, 0, float(i / 5) * 2.2f - 1.1f});
        // The capsule is 0.9 high and centred at 0.45, so it stands on the floor. Only the body
        // asks for a shadow, which makes one per model.
        AddMesh(m, MeshShape::Capsule, {0.5f, 0.9f, 0.5f}, {0.3f, 0.6f, 0.95f}, {0, 0.45f, 0})->shadow =
            MeshRenderer::Shadow::On;
        // A child of the body, so it follows the model's transform. The sphere's lower edge, 1.05
        // - 0.225 = 0.825, sinks a little into the capsule's top at 0.9.
        SceneObject* head = s.CreateObject("head", m->transform());
        AddMesh(head, MeshShape::Sphere, {0.45f, 0.45f, 0.45f}, {0.98f, 0.85f, 0.7f}, {0, 1.05f, 0});
        auto* anim = m->AddComponent<Animator>();
        anim->SetController(controller);
        // Odd models walk and even ones idle, five of each. The start offsets from 0 to 0.9 keep
        // them from animating in step.
        anim->Play(i % 2 ? "Walk" : "Idle", 0, float(i) * 0.1f);
    }
    SceneObject* fx = s.CreateObject("fx_coinCollect", level->transform());
    fx->transform()->SetLocalPosition({0, 1, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // 40 particles a second living 1 second settle at about 40 alive, a level reached only after a
    // second of frames.
    ps->settings().rateOverTime = 40;
    ps->settings().startLifetime = 1.0f;
    ps->settings().startSpeed = 2;
    ps->settings().startSize = 0.15f;
    ps->settings().startColor = {1, 0.85f, 0.2f, 1};

    SceneObject* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({-7, 14, -7});
    // The direction is the negated position, so the view is centred on the origin, the middle of
    // the floor.
    cam->transform()->SetRotation(Quaternion::LookRotation({7, -14, 7}));
    auto* c = cam->AddComponent<Camera>();
    c->SetOrthographic(true);
    c->SetOrthographicSize(6.5f);
    c->SetBackgroundColor({0.72f, 0.86f, 0.93f, 1});
}

// Makes a UI object pinned to one point of its parent. The anchor is in fractions of the parent,
// {0, 0} bottom left and {1, 1} top right, and the position is an offset from it.
SceneObject* Element(Engine& e, const char* name, Transform* parent, Vector2 anchor, Vector2 pos,
                     Vector2 size) {
    SceneObject* o = e.scene().CreateObject(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    // With both anchors at the same point the size delta is the element's full size, whatever the
    // parent measures.
    r->SetAnchorMin(anchor);
    r->SetAnchorMax(anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return o;
}

// Without a sprite name the image keeps no sprite and shows as a plain coloured rectangle, so only
// the coin icon needs an asset.
fw::Image* AddImage(SceneObject* o, Color c, const char* sprite = nullptr) {
    auto* i = o->AddComponent<fw::Image>();
    i->SetColor(c);
    if (sprite) i->SetSprite(Sprites::Load("UI", sprite));
    return i;
}

Text* AddText(Engine& e, Transform* parent, const char* text, int size, Color c) {
    SceneObject* o = e.scene().CreateObject("Text", parent);
    auto* r = o->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta make the text area fill its parent, so
    // the centred text sits in the middle of its panel or button.
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetSizeDelta({0, 0});
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor(c);
    return t;
}

/// The in-level HUD: level title, coin balance with its icon, four buttons with labels, the
/// double-speed countdown ring, the joystick base and knob, the tutorial hand and a tip line.
void BuildHud(Engine& e) {
    SceneObject* root = e.scene().CreateObject("UIRoot");
    root->AddComponent<RectTransform>();
    root->AddComponent<UIRoot>();
    SceneObject* canvas = e.scene().CreateObject("NormalPanel", root->transform());
    auto* cr = canvas->AddComponent<RectTransform>();
    // The canvas fills the UI root, so the fractional anchors used below refer to the whole
    // screen.
    cr->SetAnchorMin({0, 0});
    cr->SetAnchorMax({1, 1});
    cr->SetSizeDelta({0, 0});
    canvas->AddComponent<Canvas>();
    Transform* c = canvas->transform();
    const Color panel{0.1f, 0.12f, 0.2f, 0.55f}, white = Color::white(), gold{0.98f, 0.8f, 0.2f, 1};

    SceneObject* top = Element(e, "top", c, {0.5f, 1}, {0, -60}, {kDesignWidth, 120});
    AddImage(top, panel);
    AddText(e, top->transform(), "Level 12", 56, white);
    SceneObject* coins = Element(e, "coins", c, {1, 1}, {-130, -170}, {220, 70});
    AddImage(coins, panel);
    AddImage(Element(e, "coin", coins->transform(), {0, 0.5f}, {35, 0}, {60, 60}), white, "coin_08");
    AddText(e, coins->transform(), "1,280", 40, gold);
    const char* labels[] = {"Restart", "Skip", "Skin", "Drop"};
    // The centres lie 183 apart, at x 100, 283, 466 and 649, which leaves 23 between buttons 160
    // wide. The tint shifts with i, from blue towards red.
    for (int i = 0; i < 4; ++i) {
        SceneObject* b = Element(e, labels[i], c, {0, 0}, {100.0f + i * 183, 90}, {160, 110});
        AddImage(b, {0.2f + 0.15f * i, 0.6f, 0.9f - 0.15f * i, 1});
        AddText(e, b->transform(), labels[i], 34, white);
    }
    SceneObject* speed = Element(e, "speed", c, {0, 1}, {90, -190}, {120, 120});
    AddImage(speed, panel);
    fw::Image* ring =
        AddImage(Element(e, "ring", speed->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110}), gold);
    // The fill amount below applies to this filled type: 0.65 draws 65 percent of the full turn,
    // as a countdown partly run down would.
    ring->SetType(fw::Image::Type::Filled);
    ring->SetFillMethod(fw::Image::FillMethod::Radial360);
    ring->SetFillAmount(0.65f);
    AddText(e, speed->transform(), "0:12", 34, white);
    SceneObject* stick = Element(e, "stick", c, {0.5f, 0}, {0, 330}, {260, 260});
    AddImage(stick, {1, 1, 1, 0.25f});
    AddImage(Element(e, "knob", stick->transform(), {0.5f, 0.5f}, {40, 30}, {110, 110}), {1, 1, 1, 0.7f});
    AddImage(Element(e, "hand", c, {0.5f, 0}, {80, 250}, {90, 120}), {1, 0.9f, 0.8f, 1});
    SceneObject* tip = Element(e, "tip", c, {0.5f, 1}, {0, -260}, {600, 70});
    AddImage(tip, panel);
    AddText(e, tip->transform(), "Carry the key to the exit door", 32, white);
    // The joystick's touch area: a raycast target that draws nothing.
    AddImage(Element(e, "touch", c, {0.5f, 0.5f}, {0, 0}, {kDesignWidth, kDesignHeight}), {1, 1, 1, 0});
}

// Everything the timed frames need, built once and shared by the start-up figure, the timed loops
// and the Google Benchmark run.
struct Bench {
    Engine engine{FLATWALK_CONTENT_DIR};
    std::unique_ptr<Window> window;
    // Stays false until the last step of the constructor has succeeded, so main has a single flag
    // to test.
    bool ok = false;

    Bench() {
        // Keeps informational log lines out of the printed results.
        Log::SetConsoleLevel(LogLevel::Warning);
        // The component types are registered before BuildLevel and BuildHud create any objects.
        RegisterRenderComponents();
        RegisterAnimComponents();
        UISystem::RegisterComponents();
        window = Window::Create(WindowMode::Offscreen, kW, kH);
        // With no window there is no GL context either, so nothing that draws is set up and ok
        // stays false.
        if (!window) return;
        window->PollEvents(engine);
        BuildLevel(engine);
        BuildHud(engine);
        // Comes last, as the renderer needs the context that the window has made current.
        ok = engine.Service<Renderer>().Start();
    }
    /// One frame, finished: the simulation, the Draw hook, the swap and a one-pixel read.
    unsigned Frame() {
        window->PollEvents(engine);
        // A fixed step, whatever the real time taken, so frame N shows the same moment of the
        // animation on a slow machine and a fast one.
        engine.Frame(1.0f / 60);
        window->Swap();
        unsigned char px[4];
        // Reading into client memory can't return until the drawing before it is done. Without it
        // the timings would cover little more than issuing the commands.
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // Handing the pixel back gives the benchmark loop a result to keep alive.
        return px[0];
    }
};

// Benchmark functions receive only their State, so main passes the shared scene through this
// pointer. It does not own the object, and it must be set before the benchmarks run.
Bench* g_bench = nullptr;

void BM_RenderLevelFrame(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_bench->Frame());
    // Read after the loop, so the reported counts are those of the last frame drawn.
    const RenderCounters& c = g_bench->engine.Service<Renderer>().counters();
    state.counters["meshes"] = c.meshes;
    state.counters["uiQuads"] = c.uiQuads;
    state.counters["drawCalls"] = c.drawCalls;
}
// At least 3 seconds of frames, so that slow frames still give enough samples.
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    // Taken before Bench is built, so the figure includes creating the engine, window, renderer
    // and scene.
    const auto t0 = std::chrono::steady_clock::now();
    Bench bench;
    if (!bench.ok) {
        std::fprintf(stderr, "render: no GL context or renderer\n");
        return 1;
    }
    // The first frame counts as part of start-up, along with any work left until something is
    // first drawn.
    bench.Frame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf(
        "render: start-up %.1f ms (window, renderer, level and HUD, first frame read back), peak RSS %ld "
        "KB\n",
        ms, PeakRssKb());
    int frames = 600;
    // Options are read only after the start-up line is printed, so that line appears in every
    // mode. They act in the order given, and the first that exits wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--startup-only") == 0) return 0;
        // Text that is not a number becomes 0. The loops below then run no frames and the medians
        // print as 0.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            // 60 steps of 1/60 make one simulated second, enough for the particle effect to fill
            // up.
            for (int f = 0; f < 60; ++f) bench.Frame();
            return bench.window->SavePng(argv[i + 1]) ? 0 : 1;
        }
    }
    // Only the start-up frame has been drawn at this point, so the particle count is from before
    // the effect has filled.
    const RenderCounters& c = bench.engine.Service<Renderer>().counters();
    std::printf(
        "render: %d meshes, %d shadows, %d particles, %d UI quads, %d UI meshes, %d draw calls per frame\n",
        c.meshes, c.shadows, c.particles, c.uiQuads, c.uiMeshes, c.drawCalls);
    FrameStats stats;
    // The samples are kept beside FrameStats because the per-megapixel figure needs a raw median.
    // They are in seconds, hence the factor of 1000 when printing.
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const double f0 = FrameStats::Now();
        bench.Frame();
        stats.AddSince(f0);
        times.push_back(FrameStats::Now() - f0);
    }
    std::printf("render: %s\n", stats.Summary().c_str());
    const double megapixels = kW * kH / 1e6;
    std::printf("render: %.2f ms per megapixel (median frame over %.2f MP)\n",
                Median(times) * 1000 / megapixels, megapixels);
    // The cost against the 3D view's pixel count: the same frames at lower render scales (the HUD
    // stays at full resolution).
    Renderer& renderer = bench.engine.Service<Renderer>();
    for (const float scale : {0.8f, 0.6f}) {
        renderer.settings().renderScale = scale;
        std::vector<double> scaled;
        // Half the frames for each scale, 300 by default, so both scales together cost about as
        // much as the main run.
        for (int i = 0; i < frames / 2; ++i) {
            const double f0 = FrameStats::Now();
            bench.Frame();
            scaled.push_back(FrameStats::Now() - f0);
        }
        std::printf("render: render scale %.1f (3D view %.2f MP): median %.2f ms\n", scale,
                    megapixels * scale * scale, Median(scaled) * 1000);
    }
    // Back to full resolution, or the Google Benchmark run below would measure the view at 0.6.
    renderer.settings().renderScale = 1;
    g_bench = &bench;
    // Takes out the flags it knows. The others are not reported as errors, so --frames can be used
    // together with benchmark flags.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("render: peak RSS %ld KB\n", PeakRssKb());
    return 0;
}
