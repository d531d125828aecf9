// The app's side of --check-content: a bare engine on the content root with the game's component
// types, the checks, and one line per problem on standard output.
#include <cstdio>

#include "app/App.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/boot/GameBoot.h"
#include "game/check/ContentCheck.h"
#include "game/frame/Singleton.h"

int App::CheckContent(const std::string& content) {
    if (content.empty()) {
        std::fprintf(stderr, "flatwalk: no content folder found; use --content DIR\n");
        return 2;
    }
    std::vector<ContentProblem> problems;
    {
        fw::Engine engine(content);
        engine.SetHeadless(true);
        engine.SetPrefs(fw::SqlitePrefs::InMemory());
        // The lines the building writes are reported as problems below; on the console they would
        // only say the same twice.
        fw::Log::SetConsoleEnabled(false);
        GameBoot::RegisterComponents();
        problems = ContentCheck::Run(engine);
        SingletonRegistry::DestroyAll();
        fw::Log::SetConsoleEnabled(true);
    }
    for (const ContentProblem& p : problems) std::printf("%s\n", p.Describe().c_str());
    std::printf("content check of %s: %zu problem%s\n", content.c_str(), problems.size(),
                problems.size() == 1 ? "" : "s");
    std::fflush(stdout);
    return problems.empty() ? 0 : 1;
}
