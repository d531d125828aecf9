// The falling rule and the two rays.
#include <optional>

#include "game/levels/GuildMgr.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

// Checks when the character starts to fall, when it lands, and what its ground ray and forward ray
// decide. The rule tests write the flags, the clip and the body's velocity by hand and call Jump
// or a ray method directly, so one decision is seen before a frame can change its inputs. The
// start-clip and ledge tests run whole frames instead, where the fixture's Update hook steps the
// character.
class PlayerFallTest : public PlayerFixture {
  protected:
    void SetUp() override {
        StartGame();
        Settle();
    }
};

}  // namespace

TEST_F(PlayerFallTest, AFallStartsOnlyBelowMinusOneFromWalkOrIdle) {
    struct Case {
        float vy;
        bool inTheAir;
        const char* state;
        bool control;
        bool starts;
    } cases[] = {
        {-1.0f, true, "Idle", true, false},  {-1.01f, true, "Idle", true, true},
        {-1.01f, true, "Walk", true, true},  {-1.01f, false, "Idle", true, false},
        {-5.0f, true, "death", true, false}, {-5.0f, true, "jump_1_start", true, false},
        {-5.0f, true, "Idle", false, false},
    };
    for (const auto& c : cases) {
        // Restart clears isJump from the row before, and also returns control and the Idle clip,
        // so the row's own values have to be written after it.
        Send::SendMsg(SendType::Restart);
        Ani().Play(c.state, 0);
        P().handleEnable = c.control;
        P().inTheAir = c.inTheAir;
        // The sideways 3s give the start of a fall something to remove: a row with vy -1.01 must
        // end at (0, -1.01, 0).
        Body().SetVelocity({3, c.vy, 3});
        P().Jump();
        const std::string label = std::string(c.state) + " vy " + std::to_string(c.vy);
        EXPECT_EQ(P().isJump, c.starts) << label;
        if (!c.starts) continue;
        EXPECT_FALSE(P().handleEnable) << label;
        EXPECT_EQ(Ani().GetCurrentStateName(0), "jump_1_start") << label;
        EXPECT_EQ(Body().velocity(), fw::Vector3(0, c.vy, 0)) << "drops straight down: " << label;
    }
}

TEST_F(PlayerFallTest, ALandingWaitsForAnAirClipAndControlReturnsHalfASecondLater) {
    struct Case {
        const char* state;
        bool lands;
    } cases[] = {{"jump_2_air", true}, {"jump_1_stair", true}, {"jump_1_start", false}, {"Idle", false}};
    for (const auto& c : cases) {
        Send::SendMsg(SendType::Restart);
        Settle();
        P().handleEnable = false;
        P().isJump = true;
        P().inTheAir = false;
        Ani().Play(c.state, 0);
        Ani().ResetTrigger("Land");  // a trigger stays set until a transition consumes it
        // Walk begins as true so that the false after a landing must come from Jump.
        Ani().SetBool("Walk", true);
        P().Jump();
        EXPECT_EQ(P().isJump, !c.lands) << c.state;
        EXPECT_EQ(Ani().IsTriggerSet("Land"), c.lands) << c.state;
        if (c.lands) {
            EXPECT_FALSE(Ani().GetBool("Walk")) << c.state;
        }
    }

    // Timing: control comes back 0.5 s (30 frames) after the landing, not before.
    Send::SendMsg(SendType::Restart);
    Settle();
    P().handleEnable = false;
    P().isJump = true;
    Ani().Play("jump_2_air", 0);
    P().Jump();
    ASSERT_FALSE(P().isJump);
    // 29 frames are 0.483 s, just short of the delay, and the next one reaches 0.5 s, so the two
    // checks pin the delay from both sides.
    Frames(29);
    EXPECT_FALSE(P().handleEnable);
    Frames(1);
    EXPECT_TRUE(P().handleEnable);
}

TEST_F(PlayerFallTest, LandingInTheStartClipFinishesOnceTheControllerReachesTheAirClip) {
    P().handleEnable = false;
    P().isJump = true;
    Ani().Play("jump_1_start", 0);
    Frames(5);
    EXPECT_TRUE(P().isJump) << "still in jump_1_start on the ground";
    Frames(20);  // the start clip (0.25 s) has ended: the air clip lands it
    EXPECT_FALSE(P().isJump);
    EXPECT_EQ(Ani().GetCurrentStateName(0), "Idle");
}

TEST_F(PlayerFallTest, WalkingOffALedgeFallsLandsAndWalksOn) {
    // A low floor 3 below a 6 x 6 platform at the origin.
    engine.scene().Destroy(level->transform()->Find("Floor")->gameObject());
    AddBox("Platform", {0, -0.5f, 0}, {6, 1, 6});
    AddBox("Low", {0, -3.5f, 0}, {40, 1, 40});
    GuildMgr::Instance().guildStage = 3;
    int guideSteps = 0;
    Send::RegisterMsg(SendType::NextGuildStage,
                      BroadcastCallBack::Bind(this, 1, [&](const BoxedArgs&) { ++guideSteps; }));

    Drag({0, 1});  // along +x +z, off the platform's corner after about 4.2 units
    std::optional<int> started, landed, recovered;
    std::string startClipSeen;
    // At 4 units a second the corner comes after about 64 frames; 240 leave room for the drop, the
    // landing and the half second after it.
    for (int f = 1; f <= 240 && !recovered; ++f) {
        Frames(1);
        if (!started && P().isJump) {
            started = f;
            startClipSeen = Ani().GetCurrentStateName(0);
            EXPECT_NEAR(Body().velocity().x, 0, 1e-3f);
            EXPECT_NEAR(Body().velocity().z, 0, 1e-3f);
        }
        // Each step waits for the one before it: on the platform isJump is false and control is
        // on, which would otherwise read as a landing and a recovery.
        if (started && !landed && !P().isJump) landed = f;
        if (landed && P().handleEnable) recovered = f;
    }
    ASSERT_TRUE(started && landed && recovered);
    EXPECT_EQ(startClipSeen, "jump_1_start");
    EXPECT_EQ(*recovered - *landed, 30);
    EXPECT_EQ(guideSteps, 1) << "the fall is the guide's jump stage";
    EXPECT_NEAR(T().position().y, -3, 0.1f);
    // The stick is still held: the character walks on at once.
    Frames(2);
    EXPECT_TRUE(Ani().GetBool("Walk"));
    EXPECT_NEAR(fw::Vector3(Body().velocity().x, 0, Body().velocity().z).magnitude(), 4, 1e-3f);
}

TEST_F(PlayerFallTest, LayDownButtonNeedsAnItemControlAndRoomAhead) {
    // The character faces +z; a wall whose face is placed so that the ray's hit lies a given
    // distance from the character's position.
    fw::SceneObject* wall = AddBox("Wall", {0, 1, 50}, {6, 4, 1});
    const fw::Vector3 origin = P().rayTran->position();
    const fw::Vector3 feet = T().position();
    // The ray starts at rayTran but the distance counts from the character's position, so the
    // height and sideways offsets are taken out first: with 1 up and 0 sideways, 1.6 puts the face
    // sqrt(2.56 - 1) = 1.249 ahead. A distance smaller than the combined offset would make the
    // root not a number.
    auto placeHitAt = [&](float distance) {
        const float dy = origin.y - feet.y;
        const float faceZ =
            feet.z + std::sqrt(distance * distance - dy * dy - (origin.x - feet.x) * (origin.x - feet.x));
        wall->SetActive(true);
        wall->transform()->SetPosition({0, 1, faceZ + 0.5f});
    };
    P().hasItem = true;

    placeHitAt(1.6f);
    P().RayInfo_LayDown();
    EXPECT_TRUE(P().layDownOffered());
    EXPECT_NEAR(fw::Vector3::Distance(P().hitInfo_layDown.point, T().position()), 1.6f, 1e-3f);
    wall->SetActive(false);  // open space: the button keeps its state
    P().RayInfo_LayDown();
    EXPECT_TRUE(P().layDownOffered());

    placeHitAt(1.4f);
    P().RayInfo_LayDown();
    EXPECT_FALSE(P().layDownOffered());
    wall->SetActive(false);
    P().RayInfo_LayDown();
    EXPECT_FALSE(P().layDownOffered());

    // The offer has to be on again here, or the check without control would pass on the old false.
    placeHitAt(3.0f);
    P().RayInfo_LayDown();
    EXPECT_TRUE(P().layDownOffered());
    P().handleEnable = false;
    P().RayInfo_LayDown();
    EXPECT_FALSE(P().layDownOffered()) << "no lay-down without control";
    P().handleEnable = true;
    P().hasItem = false;
    P().RayInfo_LayDown();
    EXPECT_FALSE(P().layDownOffered()) << "nothing carried, whatever the ray sees";
}

TEST_F(PlayerFallTest, GroundRaySetsInTheAirAboveHalfAUnit) {
    Body().SetIsKinematic(true);
    struct Case {
        fw::Vector3 at;
        bool before;
        bool after;
    } cases[] = {
        {{0, 0.6f, 0}, false, true},
        {{0, 0.4f, 0}, true, false},
        {{0, 0.0f, 0}, true, false},
        // Nothing below: the flag keeps its value.
        {{100, 0.6f, 0}, true, true},
        {{100, 0.6f, 0}, false, false},
    };
    // In the rows over the floor, before is the opposite of after, so the result must come from
    // the ray. At x = 100 the floor, which ends at x = 10, is out of reach, and both starting
    // values have to survive.
    for (const auto& c : cases) {
        T().SetPosition(c.at);
        P().inTheAir = c.before;
        P().RayInfo_InAir();
        EXPECT_EQ(P().inTheAir, c.after) << c.at.x << ", " << c.at.y;
    }
}
