// flatwalk in a phone browser: the same game as the desktop window, driven by the browser. The
// page (flatwalk.html) passes its URL's query as the command line (?seed=3&ads=instant), so the
// game options are the desktop's; the content comes from the page's data package at /content.
//
// The browser cannot block, so there is no loop here: main makes the engine, asks for the stored
// saves and returns; once the browser has read them from IndexedDB the game starts and steps its
// first frame, then the canvas's renderer is made, and the browser calls Frame() once per display
// refresh (emscripten_set_main_loop), the first time only to draw the frame already stepped.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/RunSetup.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/prefs/SyncedPrefs.h"
#include "engine/render/Renderer.h"
#include "game/boot/GameBoot.h"

namespace {

constexpr const char* kContentRoot = "/content";
constexpr const char* kSaveFolder = "/save";
constexpr const char* kSaveFile = "/save/save.db";
// A frame longer than this (the tab was in the background, a debugger paused it) counts as this
// long, so the game does not leap.
constexpr double kMaxFrameSeconds = 0.1;
// Frames between two reads of the page's safe-area insets.
constexpr int kInsetsEveryFrames = 30;
// Game time of the first frame, stepped before there is a display refresh to measure it by.
constexpr float kFirstFrameSeconds = 1.0f / 60;

struct WebApp {
    AppOptions options;
    std::unique_ptr<fw::Engine> engine;
    std::unique_ptr<fw::Window> window;
    fw::SyncedPrefs* prefs = nullptr;  // owned by the engine
    double lastMs = 0;                 // performance clock of the last frame
    bool firstFrameStepped = false;    // StepFrame ran for the first frame; it is drawn next
    int framesToInsets = 0;            // frames until the safe-area insets are read again
    long long pointerDowns = 0;        // primary pointer presses the engine has seen
    long long pointerUps = 0;
    // Start-up milestones, milliseconds on the page's clock (reported with the first frame).
    double canvasMs = 0, rendererMs = 0, storageMs = 0, gameMs = 0, stepMs = 0;
};

WebApp* g_app = nullptr;

// clang-format off
EM_JS(void, fw_web_trace_line, (const char* json), {
    if (typeof Module !== 'undefined' && Module.onTrace) Module.onTrace(UTF8ToString(json));
});
// The page's safe-area insets (CSS env(safe-area-inset-*), read through a hidden probe element)
// where they reach over the canvas, converted to drawing-buffer pixels: left, top, right, bottom
// into out[0..3]. Zero on a desktop browser.
EM_JS(void, fw_web_safe_insets, (float* out), {
    var probe = Module.fwSafeProbe;
    if (!probe) {
        probe = document.createElement('div');
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
            'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
            'env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
        Module.fwSafeProbe = probe;
    }
    var s = getComputedStyle(probe);
    var r = Module.canvas.getBoundingClientRect();
    var k = r.width > 0 ? Module.canvas.width / r.width : 1;
    var edge = function (inset, gap) { var v = (parseFloat(inset) || 0) - gap; return v > 0 ? v * k : 0; };
    HEAPF32[(out >> 2) + 0] = edge(s.paddingLeft, r.left);
    HEAPF32[(out >> 2) + 1] = edge(s.paddingTop, r.top);
    HEAPF32[(out >> 2) + 2] = edge(s.paddingRight, window.innerWidth - r.right);
    HEAPF32[(out >> 2) + 3] = edge(s.paddingBottom, window.innerHeight - r.bottom);
});
// The canvas's drawing-buffer size as SDL will make it when the window is created: its CSS size
// in whole pixels times the device pixel ratio, truncated, into out[0..1].
EM_JS(void, fw_web_canvas_drawing_size, (int* out), {
    var r = Module.canvas.getBoundingClientRect();
    var k = window.devicePixelRatio || 1;
    HEAP32[(out >> 2) + 0] = Math.trunc(Math.trunc(r.width) * k);
    HEAP32[(out >> 2) + 1] = Math.trunc(Math.trunc(r.height) * k);
});
// clang-format on

/// Reads the page's safe-area insets into the engine (drawing-buffer pixels, as the screen size).
void ReadSafeInsets(fw::Engine& engine) {
    float in[4] = {0, 0, 0, 0};
    fw_web_safe_insets(in);
    engine.SetSafeInsets({in[0], in[1], in[2], in[3]});
}

/// Sends one event to the page as the harness writes it to its trace file: game time "t",
/// "frame", "kind" and the event's fields. The page keeps the newest ones (window.flatwalk.trace)
/// so a test can compare what a tap did here with what it does in the desktop build.
void SendTraceLine(const std::string& kind, const nlohmann::json& fields) {
    fw_web_trace_line(fw::Trace::LineText(kind, fields).c_str());
}

/// Tells the page the first frame is drawn (`nowMs`: when its drawing began), with the start-up
/// milestones, and opens the sound device.
void ReportFirstFrame(double nowMs) {
    WebApp& app = *g_app;
    fw::Log::InfoF(
        "web: first frame at {:.0f} ms (canvas ready at {:.0f} ms, renderer ready at {:.0f} ms, saves "
        "loaded at {:.0f} ms, game started at {:.0f} ms, first step at {:.0f} ms)",
        nowMs, app.canvasMs, app.rendererMs, app.storageMs, app.gameMs, app.stepMs);
    fw::web::WebPage::ReportFirstFrame();
    // The sound device (the page's audio context) opens after the first frame: making it takes
    // the browser tens of milliseconds, and nothing can be heard before the first touch anyway,
    // since the context starts suspended until the page resumes it on that touch.
    app.engine->Service<fw::Audio>().OpenDevice();
}

void Frame() {
    WebApp& app = *g_app;
    fw::Engine& engine = *app.engine;
    const double nowMs = fw::web::WebPage::NowMilliseconds();
    if (app.firstFrameStepped) {
        // The game stepped this frame while the context was being made; draw it. Events that
        // arrived meanwhile wait for the next step, and the window's own size replaces the
        // canvas's estimate for the draw.
        app.firstFrameStepped = false;
        app.window->PollEvents(engine);
        engine.FinishFrame();
        ReportFirstFrame(nowMs);
        app.lastMs = nowMs;
        return;
    }
    const double dt = std::clamp((nowMs - app.lastMs) / 1000.0, 0.0, kMaxFrameSeconds);
    app.lastMs = nowMs;

    app.window->PollEvents(engine);
    // A turned phone moves the notch; twice a second is soon enough and keeps layout reads rare.
    if (app.framesToInsets-- <= 0) {
        app.framesToInsets = kInsetsEveryFrames;
        ReadSafeInsets(engine);
    }
    engine.Frame(static_cast<float>(dt));
    for (const fw::PointerEvent& e : engine.input().frameEvents()) {
        if (e.kind == fw::PointerEvent::Kind::Down) ++app.pointerDowns;
        if (e.kind == fw::PointerEvent::Kind::Up) ++app.pointerUps;
    }
    // At most one sync per frame, and only after writes.
    app.prefs->Tick(nowMs / 1000.0);
    engine.Service<fw::Audio>().DecodeNextPending();
}

/// Makes the engine, with the game's log lines and trace events going to the page.
void MakeEngine() {
    WebApp& app = *g_app;
    fw::Trace::SetSink(SendTraceLine);
    fw::Log::AddListener([](fw::LogLevel level, const std::string& text) {
        SendTraceLine("log", {{"level", fw::ToString(level)}, {"text", text}});
    });
    app.engine = std::make_unique<fw::Engine>(kContentRoot);
    app.engine->SetHeadless(false);
    // Sound clips are decoded after the first frame, one a frame (nothing is heard before the
    // first touch anyway); a clip played sooner is decoded as it is played.
    app.engine->Service<fw::Audio>().SetDecodeLater(true);
}

/// Makes the canvas's renderer; false (with the page's message shown) when the browser gives no
/// WebGL 2 context.
bool StartRenderer() {
    WebApp& app = *g_app;
    fw::Engine& engine = *app.engine;
    // The page ships the small TrueType file instead of the baked atlas (see cmake/WebTargets.cmake);
    // it is rasterised before the context is asked for, while the browser still makes it ready.
    engine.Service<fw::Renderer>().settings().fontPath = FLATWALK_PAGE_FONT;
    engine.Service<fw::Renderer>().LoadFont();
    // The window is the page's canvas; SDL gives it a WebGL 2 context at the device pixel ratio.
    app.window = fw::Window::Create(fw::WindowMode::Windowed);
    app.canvasMs = fw::web::WebPage::NowMilliseconds();
    if (!app.window || !engine.Service<fw::Renderer>().Start()) {
        fw::web::WebPage::ShowMessage(
            "Flatwalk needs WebGL 2, which this browser does not offer (or has turned off). Try an "
            "up-to-date "
            "Chrome, Firefox or Safari, or turn hardware acceleration on.");
        return false;
    }
    app.rendererMs = fw::web::WebPage::NowMilliseconds();
    return true;
}

/// Starts the game on the saves the browser read, then the renderer, then the frames.
void StartGame(bool storageOk, const std::string& storageError) {
    WebApp& app = *g_app;
    fw::Engine& engine = *app.engine;
    if (!storageOk)
        fw::Log::ErrorF(
            "save: the browser's storage cannot be used ({}); progress lasts only while the page is open",
            storageError);

    auto prefs = std::make_unique<fw::SyncedPrefs>(
        fw::SqlitePrefs::Open(kSaveFile),
        [](fw::SyncedPrefs::SyncDone done) { fw::web::SyncPersistentFolders(std::move(done)); });
    app.prefs = prefs.get();
    const GameBoot::Options boot = RunSetup::Prepare(engine, app.options, std::move(prefs));

    // Hidden or closed: whatever was written goes to IndexedDB now, not at the next frame (a
    // hidden page gets no more frames).
    fw::web::WebPage::Watch(engine, [] {
        if (g_app && g_app->prefs) g_app->prefs->Flush();
    });

    GameBoot::Start(engine, boot);
    app.gameMs = fw::web::WebPage::NowMilliseconds();

    // The first frame's game step (the start-up component builds the managers, the level and the
    // HUD in it) runs before the context is asked for, at the size the canvas will have: the
    // game needs no renderer to step (headless runs have none).
    int size[2] = {0, 0};
    fw_web_canvas_drawing_size(size);
    if (size[0] > 0 && size[1] > 0) engine.SetScreenSize({float(size[0]), float(size[1])});
    ReadSafeInsets(engine);
    engine.StepFrame(kFirstFrameSeconds);
    app.stepMs = fw::web::WebPage::NowMilliseconds();

    // The context last: the browser's first WebGL context of a session waits for its GPU side to
    // start up (half a second in a fresh headless profile, from the page's first moments, however
    // late it is asked for), and holds the page's thread while it waits. Everything above runs in
    // that time instead of after it.
    if (!StartRenderer()) return;

    app.firstFrameStepped = true;
    app.framesToInsets = kInsetsEveryFrames;
    app.lastMs = fw::web::WebPage::NowMilliseconds();
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

// Read-only queries for the page and its tests (window.flatwalk in flatwalk.html).

/// The run's state as JSON, the fields of the harness's final trace line ("kind": "state", game
/// time "t", "frame", what the game's providers report, every save key under "save"), plus
/// "page" (pointer presses and releases seen, the screen size and the safe-area insets the engine
/// holds, in drawing-buffer pixels as left, top, right, bottom, whether the saves are synced).
/// "{}" before the game runs. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* flatwalk_state() {
    static std::string text;
    if (!g_app || !g_app->engine || !g_app->prefs) return "{}";
    fw::Engine& engine = *g_app->engine;
    nlohmann::json state = fw::Trace::Line("state", fw::Trace::CollectState());
    state["save"] = engine.prefs()->ToJson();
    const fw::SafeInsets insets = engine.safeInsets();
    state["page"] = {{"pointerDowns", g_app->pointerDowns},
                     {"pointerUps", g_app->pointerUps},
                     {"paused", engine.time().paused()},
                     {"screen", {engine.screenSize().x, engine.screenSize().y}},
                     {"safeInsets", {insets.left, insets.top, insets.right, insets.bottom}},
                     {"savesSynced", g_app->prefs->synced()},
                     {"saveSyncs", g_app->prefs->syncsStarted()},
                     {"saveSyncFailures", g_app->prefs->failuresInARow()}};
    text = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

/// The centre of the UI object at `path` below the UI root, in the canvas's CSS pixels from its
/// top left, as JSON {"x": .., "y": ..}; "null" when there is no such object or no game yet.
extern "C" EMSCRIPTEN_KEEPALIVE const char* flatwalk_ui_point(const char* path) {
    static std::string text;
    fw::Vector2 p;
    if (!g_app || !g_app->window || !path || !GameBoot::ScreenPointOfUI(path, p)) return "null";
    const fw::Window& w = *g_app->window;
    const float drawableW = static_cast<float>(std::max(1, w.drawableWidth()));
    const float drawableH = static_cast<float>(std::max(1, w.drawableHeight()));
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    nlohmann::json out = {{"x", p.x * cssW / drawableW}, {"y", (drawableH - p.y) * cssH / drawableH}};
    text = out.dump();
    return text.c_str();
}

int main(int argc, char** argv) {
    ParseResult r = ParseAppOptions(argc, argv);
    static WebApp app;
    g_app = &app;
    if (!r.ok) {
        // A bad query string is the visitor's typo, not a reason to refuse the game.
        fw::Log::ErrorF("web: the page's options are not usable ({}); playing with the defaults", r.message);
    } else {
        app.options = r.options;
    }
    // The saves first: the game starts once IndexedDB has read them, and the renderer after it.
    MakeEngine();
    fw::web::MountPersistentFolder(kSaveFolder, [](bool ok, const std::string& error) {
        g_app->storageMs = fw::web::WebPage::NowMilliseconds();
        StartGame(ok, error);
    });
    return 0;
}

#endif  // __EMSCRIPTEN__
