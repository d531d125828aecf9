/*
 * Checks how the asset manager turns a name into a resource path, and what it gives back when the
 * resource is missing or unusable. Each test gets a temporary content directory, an engine rooted
 * in it and a log capture, and the manager singleton goes in TearDown. The tests load first with
 * nothing there, then write the file and load again, clearing the captured log in between so that
 * each check sees one attempt.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/frame/LocalAssetMgr.h"
#include "tests/game/frame/TempContentDir.h"

using fw::LogLevel;

namespace {

class LocalAssetMgrTest : public ::testing::Test {
  protected:
    void SetUp() override { fw::Log::SetConsoleEnabled(std::getenv("FLATWALK_LOG") != nullptr); }
    // Runs before the fixture's members are destroyed, so the singletons go while the engine, the
    // log capture and the directory still exist.
    void TearDown() override { SingletonRegistry::DestroyAll(); }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& l : log.Lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }

    // The order matters: the engine is built from the directory's root, so the directory must be
    // constructed before it and outlive it.
    TempContentDir dir;
    fw::Engine engine{dir.root()};
    fw::LogCapture log;
};

struct TemplateCase {
    const char* label;
    std::function<LocalAssetMgr::PrefabPtr(const std::string&)> load;
    std::string name;
    std::string path;   // resource path the load must read
    std::string error;  // its line when nothing is there
};

// The loaders hold a reference to the singleton, so the table is only good until TearDown destroys
// it.
std::vector<TemplateCase> TemplateCases() {
    auto& m = LocalAssetMgr::Instance();
    return {
        {"Load_Prefab", [&m](const std::string& n) { return m.Load_Prefab(n); }, "Item/Crate",
         "Prefab/Item/Crate", "Failed Load_UIPrefab from Prefab/Item/Crate"},
        {"Load_UI", [&m](const std::string& n) { return m.Load_UI(n); }, "ShopWindow", "ui/Win_ShopWindow",
         "Failed UIPrb_Local from ui/Win_ShopWindow"},
        {"Load_UIPrefab", [&m](const std::string& n) { return m.Load_UIPrefab(n); }, "WindowMask",
         "ui/Prefab/WindowMask", "Failed Load_UIPrefab from ui/Prefab/WindowMask"},
    };
}

}  // namespace

TEST_F(LocalAssetMgrTest, TemplatesLoadByTheirPathsAndAMissingOneIsNullWithItsLine) {
    for (const TemplateCase& c : TemplateCases()) {
        SCOPED_TRACE(c.label);
        log.Clear();
        EXPECT_EQ(c.load(c.name), nullptr);
        // Comparing the whole list also fails on a second error line, not just on a wrong text.
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{c.error});

        dir.Write(c.path + ".json", R"({"name": "T"})");
        log.Clear();
        // The same name failed a moment ago, so this load succeeds only if the earlier miss is not
        // remembered.
        auto prefab = c.load(c.name);
        ASSERT_NE(prefab, nullptr);
        EXPECT_EQ(prefab->path, c.path);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(LocalAssetMgrTest, MalformedOrEscapingTemplateIsNullWithTheReasonAndTheLine) {
    dir.Write("Prefab/Broken.json", "{\"name\": ");
    EXPECT_EQ(LocalAssetMgr::Instance().Load_Prefab("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "malformed JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Broken"));

    log.Clear();
    EXPECT_EQ(LocalAssetMgr::Instance().Load_Prefab("../../outside"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the content root"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/../../outside"));
}

TEST_F(LocalAssetMgrTest, RefDataCallsBackWithTheAssetOrWithNull) {
    int calls = 0;
    bool gotNull = false;
    LocalAssetMgr::Instance().Load_RefData("shop", [&](const TextAsset* a) {
        ++calls;
        gotNull = a == nullptr;
    });
    // The count is read right after the call, so the callback must have run before Load_RefData
    // returned; its by-reference captures of locals rely on that too.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotNull);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Failed Load_RefData from refdata/shop"});

    dir.Write("refdata/shop.txt", "Note\nItemId\n1\n");
    log.Clear();
    std::string name, text;
    LocalAssetMgr::Instance().Load_RefData("shop", [&](const TextAsset* a) {
        ++calls;
        // A fatal assertion leaves only this lambda, which is enough to keep the null pointer from
        // being read below.
        ASSERT_NE(a, nullptr);
        name = a->name;
        text = a->text;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(name, "shop");
    EXPECT_EQ(text, "Note\nItemId\n1\n");
    EXPECT_TRUE(log.Lines().empty());
}
