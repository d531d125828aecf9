/*
 * Checks that sprites are found by group and name, on a small asset tree written to a temporary
 * directory. SetUp fills the tree and then builds the Engine on that directory; the test loads
 * sprites through static calls and reads the captured log for errors. A bitmap, an icon with a
 * size and one without cover the successful loads, and missing and damaged entries cover the
 * failures. The last part builds a scene object from JSON, so the same cached sprite is reached
 * through an Image component.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"

using namespace fw;
namespace fs = std::filesystem;

namespace {

class SpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("fw_sprites_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(dir / "Atlas" / "UI" / "Skin");
        // A PNG signature and IHDR chunk for a 48 x 20 image: all the loader reads.
        const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,  0, 0, 13, 'I', 'H', 'D',
                                     'R',  0,   0,   0,   48,   0,    0,    0,    20, 8, 6, 0,  0,   0};
        std::ofstream(dir / "Atlas/UI/Skin/Skin_1.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
        // Plain text under a .png name: the file is found, but its header can't be read, which is
        // the one case that must log an error.
        std::ofstream(dir / "Atlas/UI/broken.png") << "not a png";
        std::ofstream(dir / "Atlas/UI/atlas.json")
            << R"({"sprites": {"coin_08": {"size": [64, 32], "shapes": [{"type": "circle"}]}, "plain": {}}})";
        engine = std::make_unique<Engine>(dir.string());
    }
    void TearDown() override {
        // The engine goes first, so nothing built on the directory is left when it is deleted.
        engine.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(SpriteTest, BitmapsAndVectorIconsByGroupAndName) {
    LogCapture log;
    auto skin = Sprites::Load("UI/Skin", "Skin_1");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->kind, Sprite::Kind::Bitmap);
    EXPECT_EQ(skin->size.x, 48);
    EXPECT_EQ(skin->size.y, 20);
    EXPECT_EQ(Sprites::Load("UI/Skin", "Skin_1"), skin);  // cached

    auto coin = Sprites::Load("UI", "coin_08");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->kind, Sprite::Kind::Vector);
    EXPECT_EQ(coin->size.y, 32);
    EXPECT_EQ(coin->vector["shapes"][0]["type"], "circle");
    EXPECT_EQ(Sprites::Load("UI", "plain")->size.x, 64);  // the default size of an icon without one

    EXPECT_EQ(Sprites::Load("UI", "missing"), nullptr);
    EXPECT_EQ(Sprites::Load("Nope", "coin_08"), nullptr);
    // This count has to come before the broken file is loaded, because that load logs an error of
    // its own.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);  // missing sprites are the caller's to report
    EXPECT_EQ(Sprites::Load("UI", "broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a readable PNG"));

    // An image names its sprite as "group/name" and takes its size from it.
    UISystem::RegisterComponents();
    nlohmann::json node = nlohmann::json::parse(
        R"({"components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "UI/Skin/Skin_1"}]})");
    SceneObject* o = engine->resources().InstantiateNode(node, engine->scene(), nullptr, "test");
    auto* img = o->GetComponent<Image>();
    ASSERT_EQ(img->sprite(), skin);
    img->SetNativeSize();
    // The node gives its RectTransform no size, so the 48 can only have come from the bitmap's
    // width.
    EXPECT_EQ(o->GetComponent<RectTransform>()->size().x, 48);
}
