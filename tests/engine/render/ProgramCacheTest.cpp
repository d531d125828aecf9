// Program binaries kept from one run to the next: a kept program links and draws as the compiled
// one did, and a damaged or foreign file only means the program is compiled again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ShaderProgram.h"
#include "tests/engine/render/NeedsGl.h"

using namespace fw;
using namespace fw::render;

namespace {

const char* const kVertex =
    "layout(location = 0) in vec2 aPos;\n"
    "void main() { gl_Position = vec4(aPos, 0.0, 1.0); }\n";
// DrawWith sets uColor, so a program linked from a kept binary must still find this uniform by
// name.
const char* const kFragment =
    "uniform vec4 uColor;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = uColor; }\n";
// Never drawn: it only stands for changed sources under a name that the cache already holds.
const char* const kOtherFragment =
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(1.0); }\n";

std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Each test works on a file of its own, named after the test and removed before it starts, so the
// first Run finds nothing kept.
class ProgramCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FW_SKIP_WITHOUT_GL();
        window = Window::Create(WindowMode::Offscreen, 16, 16);
        ASSERT_NE(window, nullptr);
        // Skipping here still leads to TearDown, with a window but with vao and vbo at 0, which
        // the GL delete calls ignore.
        if (!ProgramCache::Supported()) GTEST_SKIP() << "this driver hands out no program binaries";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path =
            (std::filesystem::path(FLATWALK_BINARY_DIR) / (std::string("programs_") + test->name() + ".bin"))
                .string();
        std::filesystem::remove(path);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The corners (-1,-1), (3,-1) and (-1,3) put the long side on x + y = 2, which just
        // touches the corner (1,1) of the clip square.
        const float cover[6] = {-1, -1, 3, -1, -1, 3};  // one triangle over the whole target
        glBufferData(GL_ARRAY_BUFFER, sizeof cover, cover, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    }
    void TearDown() override {
        // There is no window when SetUp skipped or failed early, and so no context for the GL
        // calls below. Otherwise the context lives until the window member is destroyed, after
        // this method.
        if (!window) return;
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }

    /// Draws the target with `program` (uColor = 0.2, 0.6, 1, 1) and returns the red, green and
    /// blue of one pixel; -1s when it drew nothing.
    std::vector<int> DrawWith(ShaderProgram& program) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        program.Use();
        if (!program.valid()) return {-1, -1, -1};
        glUniform4f(program.Uniform("uColor"), 0.2f, 0.6f, 1.0f, 1.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        uint8_t px[4] = {};
        // Pixel (8, 8) is in the middle of the 16 x 16 target.
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return {px[0], px[1], px[2]};
    }

    /// A run: the program built through a fresh cache on `path`, the file saved; true when the
    /// program came from a kept binary.
    bool Run(std::vector<int>& drawn) {
        ProgramCache cache(path);
        // The cache is asked directly before Define sees it, so the answer tells what the file
        // held and not what this run compiled. The probe's program is deleted at once because
        // ShaderProgram gets its own.
        const unsigned kept = cache.Link("test", kVertex, kFragment);
        if (kept) glDeleteProgram(kept);
        ShaderProgram program;
        program.Define("test", kVertex, kFragment, &cache);
        drawn = DrawWith(program);
        program.Release();
        EXPECT_TRUE(cache.Save());
        return kept != 0;
    }

    std::unique_ptr<Window> window;
    std::string path;
    GLuint vao = 0, vbo = 0;
};

}  // namespace

TEST_F(ProgramCacheTest, AProgramKeptByOneRunIsLinkedByTheNextAndDrawsAlike) {
    std::vector<int> compiled, linked;
    EXPECT_FALSE(Run(compiled)) << "nothing was kept before the first run";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(Run(linked)) << "the second run links the kept binary";
    // The uniform's 0.2, 0.6 and 1 as bytes: 0.2 x 255 = 51, 0.6 x 255 = 153 and 255.
    EXPECT_EQ(compiled, (std::vector<int>{51, 153, 255}));
    EXPECT_EQ(linked, compiled) << "the kept program draws (and finds its uniform) as the compiled one";

    ProgramCache cache(path);
    EXPECT_EQ(cache.Link("test", kVertex, kOtherFragment), 0u) << "other sources never match";
    EXPECT_EQ(cache.Link("other", kVertex, kFragment), 0u) << "nor does another program's name";
}

TEST_F(ProgramCacheTest, ADamagedOrForeignFileMeansACompileAndAWholeFileAgain) {
    std::vector<int> drawn;
    Run(drawn);
    const std::vector<char> good = ReadAll(path);
    // Guards the edits below, which reach byte 12 and the 40th byte from the end.
    ASSERT_GT(good.size(), 64u);
    struct Case {
        const char* what;
        std::vector<char> bytes;
        // Whether the log must call the file unreadable. A file for another driver or with a
        // refused binary is still well formed, so it must lead to a compile without that warning.
        bool warned;  // "unreadable"
    };
    std::vector<Case> cases = {
        {"garbage", std::vector<char>(300, 'x'), true},
        {"cut short", std::vector<char>(good.begin(), good.end() - 7), true},
        {"one byte too many", good, true},
        {"another driver", good, false},
        {"a binary the driver refuses", good, false},
    };
    cases[2].bytes.push_back(0);
    // 0x20 is the bit between upper and lower case in ASCII, so the id differs while its length
    // and the file's layout stay the same.
    cases[3].bytes[12] ^= 0x20;                          // a letter of the driver id
    cases[4].bytes[cases[4].bytes.size() - 40] ^= 0x5a;  // inside the binary
    for (const Case& c : cases) {
        WriteAll(path, c.bytes);
        // A capture per case keeps an earlier case's warning from counting for this one.
        LogCapture log;
        EXPECT_FALSE(Run(drawn)) << c.what << ": nothing usable was kept";
        EXPECT_EQ(drawn, (std::vector<int>{51, 153, 255})) << c.what << ": the compiled program draws";
        EXPECT_EQ(log.Contains(LogLevel::Warning, "unreadable"), c.warned) << c.what;
        EXPECT_TRUE(Run(drawn)) << c.what << ": the rewritten file serves the next run";
    }
}
