// A crate put down in front of a wall: it lands short of the wall, never inside it, whether the
// character stands square to the wall, at an angle, still walks into it, or walks along it; in
// open space it still lands one step ahead.
#include <algorithm>
#include <cmath>

#include "game/objects/CrateCloneView.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

using LayDownWallTest = ItemLevelFixture;

// The wall: a box 8 wide (x), 2 high and 1 deep (z), its near face at z = kWallFace.
constexpr float kWallFace = 10;
constexpr float kWallHalfDepth = 0.5f;
constexpr float kWallHalfWidth = 4;
// Half the laid crate's size, bands included (world units).
constexpr float kCrateHalf = 0.42f;

nlohmann::json Wall() {
    return {
        {"name", "Wall"},
        {"position", {0, 1, kWallFace + kWallHalfDepth}},
        {"components", {{{"type", "BoxCollider"}, {"size", {2 * kWallHalfWidth, 2, 2 * kWallHalfDepth}}}}}};
}

/// How deep the crate at `p` (its base centre) reaches into the wall, world units (0: clear).
float Depth(const fw::Vector3& p) {
    const float dz = (p.z + kCrateHalf) - kWallFace;
    const float dx = (kWallHalfWidth + kCrateHalf) - std::abs(p.x);
    return std::max(0.f, std::min(dz, dx));
}

struct Case {
    const char* what;
    float x;       // where the character stands (z is measured from the wall's face)
    float gap;     // from the character's position to the wall's face, world units
    float yaw;     // facing, degrees (0: straight at the wall)
    float moving;  // speed it still walks at along its facing when it lays the crate, units/s
};

TEST_F(LayDownWallTest, ACrateLaidFacingAWallStaysOutOfIt) {
    const Case cases[] = {
        {"square, as close as the button allows", 0, 1.4f, 0, 0},
        {"at 45 degrees", 0, 1.45f, 45, 0},
        {"still walking into the wall", 0, 1.6f, 0, PlayerView::kSpeed},
        {"walking at an angle", 0, 1.6f, 30, PlayerView::kSpeed},
        {"along the wall's end, the ray passing it", kWallHalfWidth + 0.3f, 1.2f, 0, 0},
    };
    StartWith({Piece("Crate", "Crate", kCrateAt), Wall()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place({kCrateAt.x - 0.7f, 0, kCrateAt.z});
        Frames(70);
        ASSERT_TRUE(P().hasItem && P().crateTran.activeSelf());
        Place({c.x, 0, kWallFace - c.gap});
        T().SetEulerAngles({0, c.yaw, 0});
        Frames(2);
        const fw::Vector3 f = T().forward();
        Body().SetVelocity({f.x * c.moving, 0, f.z * c.moving});
        Send::SendMsg(SendType::LayDowmItem);
        Frames(20);
        ASSERT_EQ(P().crateCloneList.size(), 1u);
        const fw::Vector3 at = P().crateCloneList[0]->Tran.get()->position();
        EXPECT_LT(Depth(at), 0.01f) << "the crate at (" << at.x << ", " << at.z << ")";
        EXPECT_GT(fw::Vector3::Dot(at - T().position(), f), 0.2f) << "it still lies ahead";
        // Take it back for the next case.
        P().crateCloneList.front()->ClearData();
        P().crateCloneList.clear();
        Level().Reset();
        Send::SendMsg(SendType::Restart);
        Frames(5);
    }
}

TEST_F(LayDownWallTest, InOpenSpaceTheCrateLandsOneStepAhead) {
    StartWith({Piece("Crate", "Crate", kCrateAt), Wall()});
    Place({kCrateAt.x - 0.7f, 0, kCrateAt.z});
    Frames(70);
    ASSERT_TRUE(P().hasItem);
    T().SetEulerAngles({0, 180, 0});  // the wall behind
    Send::SendMsg(SendType::LayDowmItem);
    Frames(12);  // 0.2 s: the crate is laid
    ASSERT_EQ(P().crateCloneList.size(), 1u);
    const fw::Vector3 at = P().crateCloneList[0]->Tran.get()->position();
    EXPECT_NEAR(at.x, T().position().x, 1e-3f);
    EXPECT_NEAR(at.z, T().position().z - 1, 1e-3f);
}

}  // namespace
