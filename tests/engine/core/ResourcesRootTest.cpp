// The content root is a boundary of whole folders: a symbolic link out of it is refused, also into
// a sibling folder whose name merely starts with the root's name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

using namespace fw;
namespace fs = std::filesystem;

TEST(ResourcesRoot, ALinkOutOfTheRootIsRefusedAndOneInsideIsFollowed) {
    std::string pattern = (fs::temp_directory_path() / "fwroot-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path base = pattern;
    fs::create_directories(base / "content" / "sub");
    fs::create_directories(base / "content_evil");
    fs::create_directories(base / "other");
    std::ofstream(base / "content" / "sub" / "inside.txt") << "inside";
    std::ofstream(base / "content_evil" / "secret.txt") << "evil";
    std::ofstream(base / "other" / "secret.txt") << "other";
    fs::create_symlink(base / "content" / "sub" / "inside.txt", base / "content" / "near.txt");
    fs::create_symlink("../content_evil/secret.txt", base / "content" / "evil.txt");
    fs::create_symlink(base / "other" / "secret.txt", base / "content" / "far.txt");
    fs::create_directory_symlink(base / "content_evil", base / "content" / "evildir");
    // In a folder already met inside the root: the link itself still decides.
    fs::create_symlink(base / "other" / "secret.txt", base / "content" / "sub" / "far.txt");

    for (std::string root : {(base / "content").string(), (base / "content").string() + "/"}) {
        SCOPED_TRACE(root);
        Resources res(root);
        LogCapture log;
        EXPECT_EQ(res.LoadText("sub/inside.txt").value_or(""), "inside");
        EXPECT_EQ(res.LoadText("near.txt").value_or(""), "inside");
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        for (const char* outside : {"evil.txt", "far.txt", "evildir/secret.txt", "sub/far.txt"}) {
            SCOPED_TRACE(outside);
            log.Clear();
            EXPECT_FALSE(res.LoadText(outside).has_value());
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the content root"));
        }
    }
    std::error_code ec;
    fs::remove_all(base, ec);
}
