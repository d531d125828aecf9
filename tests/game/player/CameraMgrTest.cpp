// The camera rig: the follow offset, the button cut-scene and its timing, the follow switches.
#include "tests/game/player/PlayerFixture.h"

namespace {

// Counts RecoverAction messages in recoverActions and gives the tests short access to the rig and
// the camera position.
class CameraMgrTest : public PlayerFixture {
  protected:
    void SetUp() override {
        StartGame();
        Settle();
        // Pin the character so that only the camera moves.
        Body().SetIsKinematic(true);
        Send::RegisterMsg(SendType::RecoverAction,
                          BroadcastCallBack::Bind(this, 1, [this](const BoxedArgs&) { ++recoverActions; }));
    }
    CameraMgr& Rig() { return CameraMgr::Instance(); }
    fw::Vector3 CamPos() { return camera->transform()->position(); }
    void ExpectNear(const fw::Vector3& a, const fw::Vector3& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    }
    int recoverActions = 0;
};

}  // namespace

// The rig adds (-7, 14, -7) to the character's position: (2, 0, 3) puts the camera at (-5, 14,
// -4).
TEST_F(CameraMgrTest, FollowKeepsTheOffsetAndNeverTurnsTheCamera) {
    const fw::Quaternion rotation = camera->transform()->rotation();
    T().SetPosition({2, 0, 3});
    // Called directly, with no frame run; the second move below goes through Frames instead, which
    // shows that the frame loop drives the follow too.
    Rig().Update();
    ExpectNear(CamPos(), {-5, 14, -4}, "character at (2, 0, 3)");
    // The height of 2 holds through the frame because the body is kinematic and does not fall.
    T().SetPosition({-1, 2, 4});
    Frames(1);
    ExpectNear(CamPos(), {-8, 16, -3}, "per frame");
    EXPECT_EQ(camera->transform()->rotation(), rotation);
}

TEST_F(CameraMgrTest, CutSceneZoomsToTheTargetAndComesBackOnTime) {
    // Fixes where the glide starts and must end: (1, 0, 1) plus the follow offset is (-6, 14, -6).
    T().SetPosition({1, 0, 1});
    Frames(1);
    P().handleEnable = false;  // the button step has taken control

    Send::SendMsg(SendType::MoveToOffice, {fw::Vector3{10, 0, 0}});
    // Checked before a frame runs: the follow has to stop inside the send itself.
    EXPECT_FALSE(Rig().isPlayer3D);
    Frames(30);
    ExpectNear(CamPos(), {3, 13, -7}, "target + (-7, 13, -7) after 0.5 s");
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 8);
    Frames(48);  // the button waits 0.5 s + 0.8 s before it sends RecoverView
    ExpectNear(CamPos(), {3, 13, -7}, "no follow while the target is shown");

    Send::SendMsg(SendType::RecoverView);
    // One frame short of 0.5 s (30 frames of 1/60 s), so a glide that ends early fails here and
    // one that ends late fails after the next frame.
    Frames(29);
    EXPECT_EQ(recoverActions, 0);
    EXPECT_FALSE(Rig().isPlayer3D);
    EXPECT_FALSE(P().handleEnable);
    Frames(1);
    EXPECT_EQ(recoverActions, 1) << "RecoverAction as the glide back ends, 0.5 s after RecoverView";
    EXPECT_TRUE(Rig().isPlayer3D);
    EXPECT_TRUE(P().handleEnable) << "the character has control again";
    ExpectNear(CamPos(), {-6, 14, -6}, "back at the character");
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 10);
}

TEST_F(CameraMgrTest, FollowSwitches) {
    // Order matters: each case starts in the state the last one left, and the expected result
    // alternates, so a message that changes nothing fails its case.
    struct Case {
        SendType kind;
        bool follows;
    } cases[] = {
        {SendType::ChangeTo2D, false}, {SendType::ChangeTo3D, true},    {SendType::CancelFollow, false},
        {SendType::Restart, true},     {SendType::CancelFollow, false}, {SendType::Skip, true},
    };
    float x = 0;
    for (const auto& c : cases) {
        if (c.kind == SendType::ChangeTo2D)
            Send::SendMsg(c.kind, {static_cast<void*>(nullptr)});
        else
            Send::SendMsg(c.kind);
        // Read after the send, so a camera move made by the message itself does not count as
        // following.
        const fw::Vector3 before = CamPos();
        x += 1;
        T().SetPosition({x, 0, 0});
        Frames(1);
        if (c.follows)
            ExpectNear(CamPos(), fw::Vector3{x, 0, 0} + Rig().invteralDis, ToString(c.kind).c_str());
        else
            ExpectNear(CamPos(), before, ToString(c.kind).c_str());
    }
}
