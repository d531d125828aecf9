#include "app/App.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/frame/GameBoot.h"

namespace fs = std::filesystem;

namespace {
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr double kDefaultHeadlessSeconds = 10.0;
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

    TraceWriter trace;
    if (!o.trace.empty()) {
        std::string err;
        if (!trace.Open(o.trace, err)) {
            std::fprintf(stderr, "flatwalk: %s\n", err.c_str());
            return 2;
        }
    }

    int exitCode = 0;
    {
        fw::Engine engine(content);
        engine.SetHeadless(o.headless);
        engine.random().Seed(o.seed);
        if (content.empty()) fw::Log::Error("no content folder found; use --content DIR");

        std::string savePath = o.save.empty() ? fw::DefaultSavePath() : o.save;
        engine.SetPrefs(fw::SqlitePrefs::Open(savePath));
        for (const auto& [k, v] : o.prefInts) engine.prefs()->SetInt(k, v);
        for (const auto& [k, v] : o.prefStrings) engine.prefs()->SetString(k, v);

        GameBoot::Options bootOptions;
        bootOptions.ads = o.ads;
        bootOptions.autoplay = o.autoplay;
        GameBoot::Start(engine, bootOptions);

        if (!o.headless) {
            fw::Log::Warning("the window is not available in this build yet; running headless for a few seconds");
        }
        double seconds = o.seconds.value_or(o.headless ? kDefaultHeadlessSeconds : 5.0);
        long frames = static_cast<long>(std::llround(seconds / kHeadlessFrame));
        size_t next = 0;
        for (long f = 1; f <= frames; ++f) {
            if (!FeedTimeline(engine, timeline, next, f * kHeadlessFrame)) break;
            engine.Frame(static_cast<float>(kHeadlessFrame));
        }

        // The state is read while the game still stands: Stop releases the managers that
        // provide parts of it (the open windows, the level, the character).
        nlohmann::json state = trace.isOpen() ? fw::Trace::CollectState() : nlohmann::json::object();
        GameBoot::Stop(engine);
        engine.prefs()->Save();
        if (trace.isOpen()) {
            state["save"] = engine.prefs()->ToJson();
            trace.Finish(state);
        }
    }
    return exitCode;
}
