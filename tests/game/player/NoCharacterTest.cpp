// Without a character or without a level the managers do nothing: content that lacks
// "Prefab/Player/Char" is an error line, never a crash.
#include "engine/log/Log.h"
#include "tests/game/frame/TempContentDir.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

/// Every message the two managers listen to, with its layout.
void SendEverything() {
    // The messages go out back to back with no frame between them. The drag is a full push, which
    // would turn a working character to a yaw of 45 degrees.
    Send::SendMsg(SendType::CtrlDown, {fw::Vector2{0, 0}});
    Send::SendMsg(SendType::CtrlDrag, {fw::Vector2{0, 1}});
    Send::SendMsg(SendType::CtrlUp, {fw::Vector2{0, 0}});
    Send::SendMsg(SendType::Restart);
    Send::SendMsg(SendType::Skip);
    Send::SendMsg(SendType::UseItemChange, {3});
    Send::SendMsg(SendType::RecoverAction);
    // No DoubleSpeedOff follows, so a handler that did act would leave the flag set for the tests
    // to see.
    Send::SendMsg(SendType::DoubleSpeedOn, {30.0f});
    Send::SendMsg(SendType::CancelFollow);
    Send::SendMsg(SendType::ChangeTo3D);
    Send::SendMsg(SendType::MoveToOffice, {fw::Vector3{10, 0, 0}});
    Send::SendMsg(SendType::RecoverView);
}

// Static, so the directory is made on first use and outlives each fixture built from its root.
TempContentDir& EmptyContent() {
    static TempContentDir dir;
    dir.Write("README.md", "# Content\n");
    return dir;
}

// The content root goes in through the base constructor, so it is settled before the test body
// calls StartGame.
class NoCharacterTest : public PlayerFixture {
  protected:
    NoCharacterTest() : PlayerFixture(EmptyContent().root()) {}
};

class NoLevelTest : public PlayerFixture {};

}  // namespace

TEST_F(NoCharacterTest, MissingCharacterIsAnErrorLineAndEveryHandlerDoesNothing) {
    // Capturing starts before StartGame, because the missing prefab is reported while the game
    // starts.
    fw::LogCapture log;
    StartGame();
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "Prefab/Player/Char"));
    EXPECT_EQ(PlayerMgr::Instance().player, nullptr);
    const fw::Vector3 cam = camera->transform()->position();
    SendEverything();
    Frames(40);
    EXPECT_FALSE(PlayerMgr::Instance().DoubleSpeed);
    EXPECT_EQ(camera->transform()->position(), cam);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 10);
}

TEST_F(NoLevelTest, WithoutALevelTheCharacterAndTheCameraStayPut) {
    StartGame();
    Settle();
    // Dropped only after the character has settled, so the pose saved below is one at rest and a
    // later difference comes from the messages.
    SceneMgr::Instance().curSceneView.reset();
    const fw::Vector3 cam = camera->transform()->position();
    const fw::Vector3 euler = T().eulerAngles();
    SendEverything();
    Frames(40);
    EXPECT_FALSE(P().isMove);
    EXPECT_EQ(T().eulerAngles(), euler);
    EXPECT_FALSE(PlayerMgr::Instance().DoubleSpeed);
    EXPECT_EQ(camera->transform()->position(), cam);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 10);
}

namespace {

// A body and a collider but no child parts. The capsule's centre at 0.8 with a height of 1.6 puts
// its lower end at the character's origin.
TempContentDir& BareCharacterContent() {
    static TempContentDir dir;
    dir.Write("README.md", "# Content\n");
    dir.Write("Prefab/Player/Char.json", R"({"name": "Char", "tag": "Player", "layer": "Ignore Raycast",
        "components": [{"type": "Rigidbody", "freezeRotation": true},
                       {"type": "CapsuleCollider", "radius": 0.35, "height": 1.6, "center": [0, 0.8, 0]}]})");
    return dir;
}

class BareCharacterTest : public PlayerFixture {
  protected:
    BareCharacterTest() : PlayerFixture(BareCharacterContent().root()) {}
};

}  // namespace

TEST_F(BareCharacterTest, MissingPartsAreNamedAndSkippedWhileTheCharacterStillWalks) {
    fw::LogCapture log;
    StartGame();
    // The quotes belong to the searched text, so a longer name that merely contains the part's
    // name does not match.
    for (const char* part :
         {"\"Crate\"", "\"Key\"", "\"Canvas\"", "\"RayPoint\"", "\"fx_SpeedTrail\"", "\"Skin\""})
        EXPECT_TRUE(log.Contains(fw::LogLevel::Error, part)) << part;
    Settle();
    // The stick is turned by 45 degrees, so pushing (0, 1) walks along world (1, 1): yaw 45 and a
    // growing x.
    Drag({0, 1});
    Send::SendMsg(SendType::DoubleSpeedOn, {30.0f});
    // Set by hand, so the walk also runs in the carrying state while the item parts are absent.
    P().hasItem = true;
    Frames(30);
    EXPECT_NEAR(T().eulerAngles().y, 45, 1e-3f);
    EXPECT_GT(T().position().x, 1);
    Send::SendMsg(SendType::UseItemChange, {1});
    Send::SendMsg(SendType::Restart);
    // No frame runs after the Restart, so the reset has to happen inside SendMsg and the position
    // can be compared exactly.
    EXPECT_EQ(T().position(), fw::Vector3::zero());
}
