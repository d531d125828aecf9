#include "app/App.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/RunSetup.h"
#include "app/TraceWriter.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/render/Renderer.h"
#include "game/boot/GameBoot.h"

namespace fs = std::filesystem;

namespace {
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr double kDefaultHeadlessSeconds = 10.0;
constexpr double kFallbackSeconds = 5.0;  // a windowed run without a window
constexpr double kMaxWindowStep = 0.1;    // seconds
}  // namespace

std::string App::FindContentRoot(const std::string& option, const std::string& executablePath) {
    std::error_code ec;
    if (!option.empty()) return option;
    fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
    fs::path dir = exe.parent_path();
    for (int up = 0; up < 5 && !dir.empty(); ++up) {
        if (fs::is_directory(dir / "content", ec) && fs::exists(dir / "content" / "README.md", ec))
            return (dir / "content").string();
        dir = dir.parent_path();
    }
#ifdef FLATWALK_CONTENT_DIR
    if (fs::is_directory(FLATWALK_CONTENT_DIR, ec)) return FLATWALK_CONTENT_DIR;
#endif
    return "";
}

bool App::FeedTimeline(fw::Engine& engine, std::vector<TimelineEvent>& events, size_t& next,
                       double frameEnd) {
    // An event at time T belongs to the first frame that ends after T (with a small tolerance so
    // "1.0" lands on frame 60 and not 61 through rounding).
    while (next < events.size() && events[next].time < frameEnd - 1e-9) {
        const TimelineEvent& e = events[next++];
        switch (e.kind) {
            case TimelineEvent::Kind::Down:
                engine.input().QueuePointer(fw::PointerEvent::Kind::Down, {e.x, e.y});
                break;
            case TimelineEvent::Kind::Move:
                engine.input().QueuePointer(fw::PointerEvent::Kind::Move, {e.x, e.y});
                break;
            case TimelineEvent::Kind::Up:
                engine.input().QueuePointer(fw::PointerEvent::Kind::Up, {e.x, e.y});
                break;
            case TimelineEvent::Kind::Tap: {
                fw::Vector2 p;
                if (!GameBoot::ScreenPointOfUI(e.path, p)) {
                    fw::Log::Error("input: tap " + e.path + ": no such UI object");
                    break;
                }
                engine.input().QueuePointer(fw::PointerEvent::Kind::Down, p);
                // The release goes into the next frame so the press is seen as a press.
                TimelineEvent up;
                up.kind = TimelineEvent::Kind::Up;
                up.time = frameEnd;
                up.x = p.x;
                up.y = p.y;
                events.insert(events.begin() + static_cast<long>(next), up);
                return true;
            }
            case TimelineEvent::Kind::Key:
                engine.input().QueueKey(e.path, e.keyDown);
                break;
            case TimelineEvent::Kind::Quit:
                return false;
        }
    }
    return true;
}

namespace {

/// "programs.bin" in the save file's folder.
std::string ProgramCachePath(const std::string& savePath) {
    return (fs::path(savePath).parent_path() / "programs.bin").string();
}

/// Drives headless frames of exactly 1/60 s until the timeline quits or `seconds` of game time
/// have passed; each frame's wall time goes into `stats`. With `drawTo` (--draw) each frame is
/// also drawn there and waited for, so the times are those of drawn frames.
/// With `frameTimes` open, each frame also writes one CSV line there (see --frame-times).
void RunHeadless(fw::Engine& engine, std::vector<TimelineEvent>& timeline, double seconds,
                 fw::FrameStats& stats, fw::Window* drawTo, std::FILE* frameTimes) {
    long frames = static_cast<long>(std::llround(seconds / kHeadlessFrame));
    size_t next = 0;
    if (frameTimes) std::fputs("frame,game_seconds,frame_ms,step_ms,finish_ms\n", frameTimes);
    for (long f = 1; f <= frames; ++f) {
        if (!App::FeedTimeline(engine, timeline, next, f * kHeadlessFrame)) break;
        const double t0 = fw::FrameStats::Now();
        engine.Frame(static_cast<float>(kHeadlessFrame));
        const double t1 = fw::FrameStats::Now();
        if (drawTo) drawTo->Swap();
        const double t2 = fw::FrameStats::Now();
        stats.Add(t2 - t0);
        if (frameTimes)
            std::fprintf(frameTimes, "%ld,%.4f,%.3f,%.3f,%.3f\n", f, f * kHeadlessFrame, (t2 - t0) * 1e3,
                         (t1 - t0) * 1e3, (t2 - t1) * 1e3);
        if (GameBoot::AutoplayExitCode()) break;  // the bot has ended the run
    }
}

/// Drives frames at the display's pace until the window closes, the timeline quits or (when
/// given) `seconds` of wall time have passed. A frame's step is its wall time, capped at 0.1 s
/// so a stall (a dragged window, a debugger) does not throw the game forward.
void RunWindowed(fw::Engine& engine, fw::Window& window, std::vector<TimelineEvent>& timeline,
                 std::optional<double> seconds, fw::FrameStats& stats) {
    size_t next = 0;
    const double start = fw::FrameStats::Now();
    double last = start;
    while (!window.quitRequested()) {
        const double now = fw::FrameStats::Now();
        const double elapsed = now - start;
        if (seconds && elapsed >= *seconds) break;
        window.PollEvents(engine);
        if (!App::FeedTimeline(engine, timeline, next, elapsed)) break;
        const double step = std::clamp(now - last, 0.0, kMaxWindowStep);
        last = now;
        engine.Frame(static_cast<float>(step));
        window.Swap();
        stats.AddSince(now);
    }
}

}  // namespace

int App::Run(const AppOptions& o, const std::string& executablePath) {
    std::vector<TimelineEvent> timeline;
    if (!o.input.empty()) {
        TimelineParse tp = LoadTimeline(o.input);
        if (!tp.ok) {
            std::fprintf(stderr, "flatwalk: %s\n", tp.error.c_str());
            return 2;
        }
        timeline = std::move(tp.events);
    }
    std::string content = FindContentRoot(o.content, executablePath);
    if (!o.content.empty() && !fs::is_directory(o.content)) {
        std::fprintf(stderr, "flatwalk: --content %s: not a folder\n", o.content.c_str());
        return 2;
    }
    if (o.checkContent) return CheckContent(content);

    TraceWriter trace;
    if (!o.trace.empty()) {
        std::string err;
        if (!trace.Open(o.trace, err)) {
            std::fprintf(stderr, "flatwalk: %s\n", err.c_str());
            return 2;
        }
    }

    // Mesa and SDL video stay loaded to the end of the process once used: unloading them midway
    // costs a second start-up and leaves their globals reading as leaks. A headless run that draws
    // starts the offscreen driver on another thread first, so that it loads while the game boots.
    const bool drawsOffscreen = o.headless && (!o.screenshot.empty() || o.draw);
    // A headless screenshot without --draw is the only frame the process draws. No thread runs
    // yet: the environment may still be written.
    if (drawsOffscreen && !o.draw) fw::Window::UseOneDriverThreadForOneFrame();
    if (drawsOffscreen) fw::Window::PreloadOffscreenDriver();
    if (!o.headless) fw::Window::KeepDriverLoaded(false);

    int exitCode = 0;
    fw::FrameStats stats;
    {
        fw::Engine engine(content);
        engine.SetHeadless(o.headless);
        if (content.empty()) fw::Log::Error("no content folder found; use --content DIR");
        const std::string savePath = o.save.empty() ? fw::DefaultSavePath() : o.save;
        const GameBoot::Options bootOptions = RunSetup::Prepare(engine, o, fw::SqlitePrefs::Open(savePath));

        fw::RenderSettings& render = engine.Service<fw::Renderer>().settings();
        if (o.renderScale >= 0) render.renderScale = o.renderScale;
        // The linked programs are kept beside the save, so a run with its own --save folder (a
        // test) neither reads nor leaves another run's binaries.
        if (savePath != ":memory:") render.programCachePath = ProgramCachePath(savePath);

        // The window comes before the game so the first frame already has the real screen size.
        std::unique_ptr<fw::Window> window;
        if (!o.headless) {
            window = fw::Window::Create(fw::WindowMode::Windowed);
            if (window && !engine.Service<fw::Renderer>().Start()) window.reset();
            if (window) {
                engine.Service<fw::Renderer>().PrepareStates();  // no program compiled mid-game
                window->PollEvents(engine);
                // Only a windowed run is heard; headless runs keep the silent player.
                engine.Service<fw::Audio>().OpenDevice();
            } else {
                fw::Log::Warning(
                    "no window could be opened (see the line above); running headless for a few seconds");
            }
        }

        // --draw: headless frames go through the renderer into an offscreen surface of --size.
        std::unique_ptr<fw::Window> offscreen;
        if (o.headless && o.draw) {
            fw::Window::KeepDriverLoaded(true);
            offscreen = fw::Window::Create(fw::WindowMode::Offscreen, o.width, o.height);
            if (offscreen && !engine.Service<fw::Renderer>().Start()) offscreen.reset();
            if (offscreen) {
                engine.Service<fw::Renderer>().PrepareStates();
                engine.SetScreenSize({float(o.width), float(o.height)});
            } else {
                fw::Log::Warning(
                    "--draw: no offscreen GL context (see the line above); frames are not drawn");
            }
        }

        GameBoot::Start(engine, bootOptions);

        if (window) {
            RunWindowed(engine, *window, timeline, o.seconds, stats);
        } else {
            // An autoplay run without --seconds lasts until the bot is done.
            const double seconds =
                o.autoplay && !o.seconds
                    ? GameBoot::AutoplaySeconds(o.levels)
                    : o.seconds.value_or(o.headless ? kDefaultHeadlessSeconds : kFallbackSeconds);
            std::FILE* frameTimes = nullptr;
            if (!o.frameTimes.empty() && !(frameTimes = std::fopen(o.frameTimes.c_str(), "w")))
                fw::Log::ErrorF("--frame-times {}: cannot write the file; frame times are not written",
                                o.frameTimes);
            RunHeadless(engine, timeline, seconds, stats, offscreen.get(), frameTimes);
            if (frameTimes) std::fclose(frameTimes);
        }
        // In the window (the attract mode) as headless, the exit code is the bot's.
        if (std::optional<int> code = GameBoot::FinishAutoplay()) exitCode = *code;

        // The last frame as it stands, before the game is torn down. The font is read while the
        // driver may still be loading on its thread; the window's renderer has read it already.
        // The save is synced to the disk in that wait too; the saves of the teardown below then
        // sync only what was written after it, which is usually nothing.
        if (!o.screenshot.empty() && !window && !offscreen) {
            engine.Service<fw::Renderer>().LoadFont();
            engine.prefs()->Save();
        }
        if (drawsOffscreen) fw::Window::KeepDriverLoaded(true);
        if (!o.screenshot.empty() && !fw::SaveScreenshot(engine, o.screenshot, o.width, o.height))
            exitCode = 1;

        // The state is read while the game still stands: Stop releases the managers that
        // provide parts of it (the open windows, the level, the character).
        nlohmann::json state = trace.isOpen() ? fw::Trace::CollectState() : nlohmann::json::object();
        GameBoot::Stop(engine);
        engine.prefs()->Save();
        if (trace.isOpen()) {
            state["save"] = engine.prefs()->ToJson();
            trace.Finish(state);
        }
        if (auto* r = engine.FindService<fw::Renderer>(); r && r->started()) r->Stop();
    }
    if (o.stats) std::printf("flatwalk: %s\n", stats.Summary().c_str());
    return exitCode;
}
