// A crate put down in front of a wall, as the level camera shows it: the whole crate stays in
// sight in front of the wall. Three pictures of the same moment are compared: with the wall
// drawn, with it not drawn, and with neither wall nor crate. The crate's pixels are where the
// last two differ; where the wall hides any of them the crate reaches into the wall.
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "game/objects/CrateCloneView.h"
#include "tests/engine/render/NeedsGl.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

using LayDownWallLookTest = ItemLevelFixture;

constexpr float kWallFace = 10;  // z of the wall's near face
constexpr int kW = 750, kH = 1334;

nlohmann::json DrawnWall() {
    return {{"name", "Wall"},
            {"position", {0, 1, kWallFace + 0.5f}},
            {"components",
             {{{"type", "BoxCollider"}, {"size", {8, 2, 1}}},
              {{"type", "MeshRenderer"}, {"shape", "box"}, {"size", {8, 2, 1}}, {"color", "#7A8CA6"}}}}};
}

bool Differs(fw::Bitmap::Pixel a, fw::Bitmap::Pixel b) {
    constexpr int kTolerance = 24;  // per channel: edge smoothing, not a surface
    return std::abs(a.r - b.r) > kTolerance || std::abs(a.g - b.g) > kTolerance ||
           std::abs(a.b - b.b) > kTolerance;
}

TEST_F(LayDownWallLookTest, TheWholeLaidCrateShowsInFrontOfTheWall) {
    FW_SKIP_WITHOUT_GL();
    fw::Window::KeepDriverLoaded(true);
    struct Case {
        const char* what;
        float gap;  // from the character to the wall's face, world units
        float yaw;  // facing, degrees (0: straight at the wall)
    } cases[] = {{"square, a step from the wall", 1.1f, 0}, {"at 45 degrees, closer", 0.9f, 45}};
    StartWith({Piece("Crate", "Crate", kCrateAt), DrawnWall()});
    fw::SceneObject* wall = level->transform()->Find("Item_90/Wall")->gameObject();
    auto* wallLook = wall->GetComponent<fw::MeshRenderer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraMgr::Instance().isPlayer3D = true;
        Place({kCrateAt.x - 0.7f, 0, kCrateAt.z});
        Frames(70);
        ASSERT_TRUE(P().hasItem && P().crateTran.activeSelf());
        Place({0, 0, kWallFace - c.gap});
        T().SetEulerAngles({0, c.yaw, 0});
        Frames(2);
        Send::SendMsg(SendType::LayDowmItem);
        Frames(20);
        ASSERT_EQ(P().crateCloneList.size(), 1u);
        fw::SceneObject* crate = P().crateCloneList[0]->Tran.get()->gameObject();

        // The camera stays where it followed the character to; the character steps out of view.
        CameraMgr::Instance().isPlayer3D = false;
        Place({-12, 0, -12});
        const std::string stem = "laid_crate_" + std::to_string(int(c.yaw));
        const fw::Bitmap withWall = Shoot(stem + ".png", kW, kH);
        wallLook->SetEnabled(false);
        const fw::Bitmap noWall = Shoot(stem + "_nowall.png", kW, kH);
        crate->SetActive(false);
        const fw::Bitmap empty = Shoot(stem + "_empty.png", kW, kH);
        crate->SetActive(true);
        wallLook->SetEnabled(true);
        ASSERT_TRUE(withWall.valid() && noWall.valid() && empty.valid());
        int crateArea = 0, hidden = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!Differs(noWall.At(x, y), empty.At(x, y))) continue;
                ++crateArea;
                hidden += Differs(withWall.At(x, y), noWall.At(x, y));
            }
        ASSERT_GT(crateArea, 1000) << "the crate is in the picture";
        EXPECT_LT(hidden, crateArea / 50) << hidden << " of the crate's " << crateArea
                                          << " pixels are behind the wall's surface (" << stem << ")";

        P().crateCloneList.front()->ClearData();
        P().crateCloneList.clear();
        Restart();
        Frames(5);
    }
}

}  // namespace
