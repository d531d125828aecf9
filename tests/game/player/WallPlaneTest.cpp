// Wall planes in a small level of real kit pieces: the door rules, the flat figure's tables and
// steps, the plane's assembly and colour matching, and the passages cut short by a restart.
#include <gtest/gtest.h>

#include "engine/render/Silhouette.h"
#include "engine/tween/TweenManager.h"
#include "game/boot/PlayerComponents.h"
#include "game/levels/GuildMgr.h"
#include "game/levels/Scene2DView.h"
#include "game/objects/DoorView.h"
#include "game/player/Player2DView.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

/// Near if the vectors differ by at most `eps` in every component.
::testing::AssertionResult Near(const fw::Vector3& a, const fw::Vector3& b, float eps = 0.02f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// The door's name gives its colour: R, then Y, then C, each match overwriting the last.
TEST(DoorRulesTest, ColourPrecedenceIsCOverYOverR) {
    const struct {
        const char* name;
        ColorType colour;
    } cases[] = {
        {"Door", ColorType::Red},       {"DoorLockR", ColorType::Red}, {"DoorLockY", ColorType::Yellow},
        {"DoorLockC", ColorType::Cyan}, {"RY", ColorType::Yellow},     {"RC", ColorType::Cyan},
        {"YC", ColorType::Cyan},        {"CRY", ColorType::Cyan},      {"ryc", ColorType::Red},
        {"Yc", ColorType::Yellow},
    };
    for (const auto& c : cases) EXPECT_EQ(DoorView::ColorOf(c.name), c.colour) << c.name;
    // No colour letter leaves the colour as it was.
    EXPECT_EQ(DoorView::ColorOf("door", ColorType::Yellow), ColorType::Yellow);
}

// A door whose world forward has y in [0.9, 1.1] is a hatch.
TEST(DoorRulesTest, DoorTypeFollowsTheForwardsHeight) {
    const struct {
        float y;
        DoorType type;
    } cases[] = {{0.9f, DoorType::Plane},   {1.1f, DoorType::Plane},   {1.0f, DoorType::Plane},
                 {0.89f, DoorType::Commom}, {1.11f, DoorType::Commom}, {0.0f, DoorType::Commom},
                 {-1.0f, DoorType::Commom}};
    for (const auto& c : cases) EXPECT_EQ(DoorView::TypeOf({0, c.y, 0}), c.type) << c.y;
}

// The surface kind from the authored yaw and the roll, and the canvas turned onto the surface.
TEST(FigureTablesTest, SetBorderClassesByYawAndRoll) {
    const struct {
        float y, z;
        bool classed;
        DirType type;
        fw::Vector3 canvas;
    } cases[] = {
        {90, 0, true, DirType::FrontBack, {0, 0, 0}},
        {-90, 0, true, DirType::FrontBack, {0, 0, 0}},
        {270, 0, true, DirType::FrontBack, {0, 0, 0}},
        {89, 0, true, DirType::FrontBack, {0, 0, 0}},
        {180, 0, true, DirType::LeftRight, {0, 90, 0}},
        {0, 0, true, DirType::LeftRight, {0, 90, 0}},
        {-1, 0, true, DirType::LeftRight, {0, 90, 0}},
        {90, 90, true, DirType::FrontBack_Hor, {90, 0, 0}},
        {270, 0.5f, true, DirType::FrontBack_Hor, {90, 0, 0}},
        {180, 270, true, DirType::LeftRight_Hor, {90, 90, 0}},
        {45, 0, false, DirType::FrontBack, {}},
        {91.5f, 0, false, DirType::FrontBack, {}},
        {359, 0, false, DirType::FrontBack, {}},
    };
    for (const auto& c : cases) {
        DirType type = DirType::FrontBack;
        fw::Vector3 canvas;
        EXPECT_EQ(Player2DView::BorderOf(c.y, c.z, type, canvas), c.classed) << c.y << " " << c.z;
        if (!c.classed) continue;
        EXPECT_EQ(type, c.type) << c.y << " " << c.z;
        EXPECT_TRUE(Near(canvas, c.canvas)) << c.y << " " << c.z;
    }
}

// The facing for each surface and side; walking right moves the figure to the right of the
// screen (+x or -z for the upright kinds).
TEST(FigureTablesTest, MoveDirTriples) {
    const struct {
        DirType type;
        fw::Vector3 right, left, rightForward;
    } cases[] = {
        {DirType::FrontBack, {0, 90, 0}, {0, -90, 0}, {1, 0, 0}},
        {DirType::LeftRight, {0, 180, 0}, {0, 0, 0}, {0, 0, -1}},
        {DirType::FrontBack_Hor, {0, 90, 90}, {0, -90, -90}, {1, 0, 0}},
        {DirType::LeftRight_Hor, {180, 0, -90}, {0, 0, -90}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Player2DView::MoveDirOf(c.type, true), c.right)) << static_cast<int>(c.type);
        EXPECT_TRUE(Near(Player2DView::MoveDirOf(c.type, false), c.left)) << static_cast<int>(c.type);
        const fw::Vector3 f = fw::Quaternion::Euler(c.right) * fw::Vector3::forward();
        EXPECT_TRUE(Near(f, c.rightForward)) << static_cast<int>(c.type);
        const fw::Vector3 back = fw::Quaternion::Euler(c.left) * fw::Vector3::forward();
        EXPECT_TRUE(Near(back, c.rightForward * -1.0f)) << static_cast<int>(c.type);
    }
}

// Colour matching over the plane's lists, with stand-ins for buttons and fences.
struct StubButton;
struct StubFence {
    explicit StubFence(ColorType c) : colorType(c) {}
    ColorType colorType;
    std::vector<StubButton*> buttons;
    void SetButton(StubButton* b) { buttons.push_back(b); }
};
struct StubDoor {
    StubDoor(ColorType c, bool locked) : colorType(c), isLock(locked) {}
    ColorType colorType;
    bool isLock;
    std::vector<StubButton*> buttons;
    void SetButton(StubButton* b) { buttons.push_back(b); }
};
struct StubButton {
    explicit StubButton(ColorType c) : colorType(c) {}
    ColorType colorType;
    StubFence* fence = nullptr;
    StubDoor* door = nullptr;
    void SetFence(StubFence* f) { fence = f; }
    void SetDoor(StubDoor* d) { door = d; }
};

TEST(Scene2DViewTest, ButtonsLinkToFencesAndLockedDoorsOfTheirColour) {
    StubButton red(ColorType::Red), cyan(ColorType::Cyan);
    StubFence redFence(ColorType::Red), yellowFence(ColorType::Yellow);
    StubDoor redLocked(ColorType::Red, true), redOpen(ColorType::Red, false);
    Scene2DView::MatchColours<StubButton, StubFence, StubDoor>({&red, &cyan}, {&redFence, &yellowFence},
                                                               {&redLocked, &redOpen});
    EXPECT_EQ(red.fence, &redFence);
    EXPECT_EQ(red.door, &redLocked);
    EXPECT_EQ(cyan.fence, nullptr);
    EXPECT_EQ(cyan.door, nullptr);
    EXPECT_EQ(redFence.buttons, std::vector<StubButton*>{&red});
    EXPECT_TRUE(yellowFence.buttons.empty());
    EXPECT_EQ(redLocked.buttons, std::vector<StubButton*>{&red});
    EXPECT_TRUE(redOpen.buttons.empty());

    // Two fences of the button's colour: both record it, the button keeps the second.
    StubButton b(ColorType::Red);
    StubFence f1(ColorType::Red), f2(ColorType::Red);
    Scene2DView::MatchColours<StubButton, StubFence, StubDoor>({&b}, {&f1, &f2}, {});
    EXPECT_EQ(b.fence, &f2);
    EXPECT_EQ(f1.buttons.size(), 1u);
    EXPECT_EQ(f2.buttons.size(), 1u);
}

// A level with one wall plane along world x whose face looks to -z, toward the start: Door1
// at x = -2, Door2 at x = 3, a red laser door at x = -5 (third, so never a figure's entry), a
// crate lying in the plane at x = 1 and one hidden crate.
class WallPlaneTest : public ItemLevelFixture {
  protected:
    static constexpr float kFace = 3;  // world z of the wall's face

    void SetUp() override {
        RegisterPlayerComponents();  // the flat figure's maker
        engine.AddHook(fw::FrameStage::Update, [] { SceneMgr::Instance().Update(); });
        nlohmann::json plane = {
            {"name", "Wall"},
            {"tag", "Scene2D"},
            {"position", {0, 0, kFace}},
            {"rotation", {0, 90, 0}},
            {"children",
             {{{"prefab", "Prefab/Kit/PlaneWall"}, {"name", "Plane2D"}, {"scale", {1, 1, 14}}},
              Door("Door1", -2, "WallDoor"),
              Door("Door2", 3, "WallDoor"),
              Door("DoorLockR", -5, "WallDoorLockR"),
              {{"prefab", "Prefab/Kit/Hatch"},
               {"name", "Hatch"},
               {"position", {1.5, 0, 0}},
               {"rotation", {-90, 0, 0}}},
              {{"prefab", "Prefab/Kit/Player2D"}, {"name", "Player2D"}, {"position", {0.3, 0.55, 0}}},
              {{"prefab", "Prefab/Kit/PlaneCrate"}, {"name", "Crate"}, {"position", {0, 0.55, 1}}},
              {{"prefab", "Prefab/Kit/PlaneCrate"}, {"name", "Hidden"}, {"active", false}}}}};
        // A lying plane beside it, its figure authored lying (roll 90) and walking along x.
        nlohmann::json lying = {{"name", "Lying"},
                                {"tag", "Scene2D"},
                                {"position", {8, 0, 0}},
                                {"rotation", {0, 90, 0}},
                                {"children",
                                 {{{"prefab", "Prefab/Kit/LyingPlane"}, {"name", "Plane2D"}},
                                  Door("Door1", -1, "WallDoor"),
                                  {{"prefab", "Prefab/Kit/Player2D"},
                                   {"name", "Player2D"},
                                   {"position", {0, 0.05, 0}},
                                   {"rotation", {0, 0, 90}}}}}};
        StartWith(
            {plane, lying, Piece("Key", "Key", {-8, 0, -4}), Piece("DoorEnd", "DoorEnd", {8, 0, -8}, 180)});
        Watch(SendType::MoveToDoor);
        Watch(SendType::ChangeTo2D);
        Watch(SendType::ChangeTo3D);
        Watch(SendType::OutToDoor);
        Watch(SendType::GetKey);
        Watch(SendType::GetCrate);
        Watch(SendType::CloseDrag);
    }
    /// A door of the plane at plane-local z (world x = z), facing out of the face.
    static nlohmann::json Door(const std::string& name, float z, const std::string& kit) {
        return {{"prefab", "Prefab/Kit/" + kit},
                {"name", name},
                {"position", {0, 0, z}},
                {"rotation", {0, 90, 0}}};
    }
    Scene2DView& Plane() { return *Level().scene2DViews.at(0); }
    Player2DView& Figure() { return dynamic_cast<Player2DView&>(*Plane().player2DView); }
    DoorView& DoorAt(size_t i) { return *Plane().doorViews.at(i); }
    fw::SceneObject* LevelKey() { return Level().keyObject(); }
    fw::Vector3 CameraPos() { return camera->transform()->position(); }
    /// The character as the door sends it in, without walking there.
    void Enter(DoorView& door) { Send::SendMsg(SendType::MoveToDoor, {&door}); }
};

TEST_F(WallPlaneTest, AssemblyFindsTheSurfaceDoorsFigureAndActiveCrates) {
    ASSERT_EQ(Level().scene2DViews.size(), 2u);
    auto& lying = dynamic_cast<Player2DView&>(*Level().scene2DViews[1]->player2DView);
    EXPECT_EQ(lying.dirType, DirType::FrontBack_Hor);
    EXPECT_TRUE(Near(lying.originalDir, {0, 90, 90}));
    ASSERT_EQ(Plane().doorViews.size(), 4u);
    ASSERT_NE(Plane().player2DView, nullptr);
    ASSERT_TRUE(Plane().plane2DTran);
    EXPECT_EQ(Plane().crates.size(), 1u);
    EXPECT_EQ(Figure().doorList.size(), 4u);
    EXPECT_EQ(Figure().dirType, DirType::FrontBack);
    EXPECT_FALSE(Figure().Tran.activeSelf());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(DoorAt(i).player2DView, &Figure());
        EXPECT_EQ(DoorAt(i).doorType, DoorType::Commom);
    }
    EXPECT_EQ(DoorAt(3).doorType, DoorType::Plane);
    EXPECT_FALSE(DoorAt(0).isLock);
    EXPECT_TRUE(DoorAt(2).isLock);
    EXPECT_TRUE(DoorAt(2).animator);
    EXPECT_EQ(DoorAt(2).colorType, ColorType::Red);
    // Door1 faces -z: 0.7 behind it is inside the wall, 1 in front is in the room.
    EXPECT_TRUE(Near(DoorAt(0).DoorBackPos(), {-2, 0.02f, kFace + 0.7f}));
    EXPECT_TRUE(Near(DoorAt(0).DoorForwardPos(), {-2, 0.02f, kFace - 1}));
    // All nine skins are there, one shown.
    EXPECT_EQ(Figure().skinList.size(), 10u);  // nine skins and the canvas
}

TEST_F(WallPlaneTest, ALockedDoorIgnoresTheCharacterUntilItsButtonOpensIt) {
    // Walk straight at the laser door (x = -5) from the room.
    Place({-5, 0, 1});
    Drag({-0.7071f, 0.7071f});  // yaw 0: along +z
    Frames(60);
    EXPECT_EQ(Seen(SendType::MoveToDoor), 0);
    EXPECT_TRUE(P().handleEnable);
    DoorAt(2).OpenDoor();
    EXPECT_FALSE(DoorAt(2).isLock);
    Place({-5, 0, 1});  // out of its trigger and back in
    Frames(60);
    EXPECT_EQ(Seen(SendType::MoveToDoor), 1);
    // A level restart locks it again.
    Restart();
    EXPECT_TRUE(DoorAt(2).isLock);
}

// The door contact rule, case by case: only the character, with control, at an open door, and at
// a hatch only while it moves horizontally.
TEST_F(WallPlaneTest, TheDoorContactRule) {
    const struct {
        const char* what;
        size_t door;
        bool player, control;
        fw::Vector3 velocity;
        bool sends;
    } cases[] = {
        {"an open wall door", 0, true, true, {0, 0, 0}, true},
        {"something else than the character", 0, false, true, {0, 0, 0}, false},
        {"the character without control", 0, true, false, {0, 0, 0}, false},
        {"a locked door", 2, true, true, {0, 0, 1}, false},
        {"a hatch, standing still", 3, true, true, {0, 0, 0}, false},
        {"a hatch, only falling", 3, true, true, {0, -2, 0}, false},
        {"a hatch, moving along x", 3, true, true, {0.01f, 0, 0}, true},
        {"a hatch, moving along z", 3, true, true, {0, 0, -0.01f}, true},
        {"a hatch without control", 3, true, false, {1, 0, 0}, false},
    };
    for (const auto& c : cases) {
        Restart();
        Frames(2);
        ASSERT_TRUE(P().handleEnable) << c.what;
        const int before = Seen(SendType::MoveToDoor);
        P().handleEnable = c.control;
        Body().SetVelocity(c.velocity);
        DoorAt(c.door).OnEnterGOEvent(c.player ? P().go.Get() : LevelKey());
        EXPECT_EQ(Seen(SendType::MoveToDoor) - before, c.sends ? 1 : 0) << c.what;
    }
}

TEST_F(WallPlaneTest, APassageHandsOverToTheFigureAndBackOutOfTheOtherDoor) {
    Place({-2, 0, 2});
    P().StateSync(State::Key);  // carrying the key
    Enter(DoorAt(0));
    EXPECT_FALSE(P().handleEnable);
    EXPECT_FALSE(P().canMoveDoor);
    EXPECT_TRUE(Body().isKinematic());
    EXPECT_EQ(FramesUntil([&] { return Seen(SendType::ChangeTo2D) == 1; }), 48);  // 0.8 s
    EXPECT_TRUE(Near(T().position(), DoorAt(0).DoorBackPos()));
    EXPECT_FALSE(CameraMgr::Instance().isPlayer3D);
    // The figure stands at Door1's trigger2D carrying the key and walks in (toward +x, the
    // plane's centre) for 0.4 s without control.
    ASSERT_TRUE(Figure().Tran.activeSelf());
    EXPECT_EQ(Figure().GetState(), State::Key);
    EXPECT_FALSE(Figure().isHandle);
    const fw::Vector3 start = Figure().Tran->position();
    EXPECT_TRUE(Near(start, DoorAt(0).triggerTran->position()));
    const fw::Vector3 cam = CameraPos();
    EXPECT_EQ(FramesUntil([&] { return Seen(SendType::CloseDrag) == 1; }), 24);
    EXPECT_TRUE(Figure().isHandle);
    const float walked = Figure().Tran->position().x - start.x;
    EXPECT_NEAR(walked, 1.2f, 0.1f);
    EXPECT_NEAR(CameraPos().x - cam.x, walked / 2, 0.1f);
    // Leaving by Door2: the figure touches its trigger2D.
    Figure().OutWall(DoorAt(1).triggerTran.gameObject());
    EXPECT_EQ(Seen(SendType::OutToDoor), 1);
    EXPECT_FALSE(Figure().Tran.activeSelf());
    EXPECT_TRUE(Near(T().position(), DoorAt(1).DoorBackPos()));
    EXPECT_EQ(FramesUntil([&] { return Seen(SendType::ChangeTo3D) == 1; }), 72);  // 1.2 s
    EXPECT_TRUE(Near(T().position(), DoorAt(1).DoorForwardPos(), 0.05f));
    EXPECT_TRUE(P().handleEnable);
    EXPECT_TRUE(P().canMoveDoor);
    EXPECT_FALSE(Body().isKinematic());
    EXPECT_EQ(P().SetState(), State::Key);
    EXPECT_TRUE(CameraMgr::Instance().isPlayer3D);
}

TEST_F(WallPlaneTest, ACrateTakenInsideComesOutWithTheCharacter) {
    Place({-2, 0, 2});
    Enter(DoorAt(0));
    Frames(48 + 24);
    ASSERT_TRUE(Figure().isHandle);
    Figure().OnEnterGOEvent(Plane().crates[0].gameObject());
    EXPECT_FALSE(Figure().isHandle);
    Frames(61);
    EXPECT_EQ(Seen(SendType::GetCrate), 1);
    EXPECT_EQ(Figure().GetState(), State::Crate);
    EXPECT_FALSE(Plane().crates[0].activeSelf());
    Figure().OutWall(DoorAt(1).triggerTran.gameObject());
    Frames(73);
    EXPECT_EQ(P().SetState(), State::Crate);
    EXPECT_TRUE(P().hasItem);
    // A restart puts the plane's crate back.
    Restart();
    EXPECT_TRUE(Plane().crates[0].activeSelf());
    EXPECT_FALSE(Plane().doorViews.empty());
}

// Out of a hatch: up from 2 below its centre in 0.8 s with the camera, then pushed on for
// 0.4 s before control returns.
TEST_F(WallPlaneTest, AHatchExitRisesThenPushesTheCharacterOn) {
    DoorView& hatch = DoorAt(3);
    Place({-2, 0, 2});
    Enter(DoorAt(0));
    Frames(48 + 24);
    Figure().OutWall(hatch.triggerTran.gameObject());
    EXPECT_TRUE(Near(T().position(), hatch.CentrePos() - fw::Vector3(0, 2, 0)));
    EXPECT_EQ(FramesUntil([&] { return Seen(SendType::ChangeTo3D) == 1; }), 48);
    EXPECT_TRUE(Near(T().position(), hatch.CentrePos(), 0.05f));
    EXPECT_TRUE(Near(CameraPos(), hatch.CentrePos() + fw::Vector3(-7, 14, -7), 0.05f));
    EXPECT_FALSE(P().handleEnable);
    EXPECT_FALSE(Body().isKinematic());
    EXPECT_EQ(FramesUntil([&] { return P().handleEnable; }), 24);
    EXPECT_TRUE(P().canMoveDoor);
    EXPECT_TRUE(P().velocityIsZero());
    // Pushed about 0.4 s at 4 units a second toward "outPoint".
    const fw::Vector3 moved = T().position() - hatch.CentrePos();
    EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.z * moved.z), 1.6f, 0.25f);
}

// Every phase of the passages, normally and with double speed, in frames of 1/60 s: into the
// wall door and out of the other, then in through the hatch from 2 units away (at the character's
// speed, 4 or 8) and out of it (the rise, then the push before control returns).
TEST_F(WallPlaneTest, PassageTimesNormallyAndWithDoubleSpeed) {
    const struct {
        bool fast;
        int wallIn, wallOut, hatchIn, rise, push;
    } cases[] = {{false, 48, 72, 30 + 30, 48, 24}, {true, 24, 36, 15 + 18, 48, 12}};
    for (const auto& c : cases) {
        Restart();
        Frames(2);
        Send::SendMsg(c.fast ? SendType::DoubleSpeedOn : SendType::DoubleSpeedOff);
        Place({-2, 0, 2});
        const int to2D = Seen(SendType::ChangeTo2D), to3D = Seen(SendType::ChangeTo3D);
        Enter(DoorAt(0));
        EXPECT_EQ(FramesUntil([&] { return Seen(SendType::ChangeTo2D) == to2D + 1; }), c.wallIn) << c.fast;
        ASSERT_NE(FramesUntil([&] { return Figure().isHandle; }), -1);
        Figure().OutWall(DoorAt(1).triggerTran.gameObject());
        EXPECT_EQ(FramesUntil([&] { return Seen(SendType::ChangeTo3D) == to3D + 1; }), c.wallOut) << c.fast;

        DoorView& hatch = DoorAt(3);
        Place(hatch.CentrePos() + fw::Vector3(0, 0, -2));
        Enter(hatch);
        EXPECT_EQ(FramesUntil([&] { return Seen(SendType::ChangeTo2D) == to2D + 2; }), c.hatchIn) << c.fast;
        EXPECT_TRUE(Near(T().position(), hatch.CentrePos() - fw::Vector3(0, 3, 0), 0.05f)) << c.fast;
        ASSERT_NE(FramesUntil([&] { return Figure().isHandle; }), -1);
        Figure().OutWall(hatch.triggerTran.gameObject());
        EXPECT_EQ(FramesUntil([&] { return Seen(SendType::ChangeTo3D) == to3D + 2; }), c.rise) << c.fast;
        EXPECT_EQ(FramesUntil([&] { return P().handleEnable; }), c.push) << c.fast;
    }
}

// While the figure stands in for the character, the character waits inside the wall, and its
// silhouette would draw a second character there: it is off from the hand-over until the
// character is out of a door again, and a restart in the plane brings it back.
TEST_F(WallPlaneTest, TheCharactersSilhouetteIsOffWhileTheFigureStandsInForIt) {
    fw::Silhouette* silhouette = T().gameObject()->GetComponent<fw::Silhouette>();
    ASSERT_NE(silhouette, nullptr);
    Place({-2, 0, 2});
    Enter(DoorAt(0));
    ASSERT_NE(FramesUntil([&] { return Seen(SendType::ChangeTo2D) == 1; }), -1);
    EXPECT_FALSE(silhouette->enabled());
    ASSERT_NE(FramesUntil([&] { return Figure().isHandle; }), -1);
    Figure().OutWall(DoorAt(1).triggerTran.gameObject());
    Frames(1);
    EXPECT_TRUE(silhouette->enabled());
    ASSERT_NE(FramesUntil([&] { return P().handleEnable; }), -1);

    DoorView& hatch = DoorAt(3);
    Place(hatch.CentrePos() + fw::Vector3(0, 0, -2));
    Enter(hatch);
    ASSERT_NE(FramesUntil([&] { return Seen(SendType::ChangeTo2D) == 2; }), -1);
    EXPECT_FALSE(silhouette->enabled());
    Restart();
    Frames(1);
    EXPECT_TRUE(silhouette->enabled());
}

// The guide's jump stage shuts doors only in the level that carries the guide marks (see
// tests/content/GuideLevelTest.cpp); this level has none, so its door still takes the character.
TEST_F(WallPlaneTest, AtTheGuidesJumpStageADoorWithoutGuideMarksStillTakesTheCharacter) {
    GuildMgr::Instance().finishGuild = false;
    GuildMgr::Instance().guildStage = 3;
    Place({-2, 0, 2});
    Enter(DoorAt(0));
    Frames(60);
    EXPECT_FALSE(P().handleEnable);
    EXPECT_EQ(Seen(SendType::ChangeTo2D), 1);
}

TEST_F(WallPlaneTest, WithTwoDoorsTheFigureAppearsAtTheNearerTheSecondOnATie) {
    const fw::Vector3 d1 = DoorAt(0).Tran->position(), d2 = DoorAt(1).Tran->position();
    EXPECT_EQ(Figure().GetDoor(d1 + fw::Vector3(0, 0, 0.7f)), &DoorAt(0));
    EXPECT_EQ(Figure().GetDoor(d2), &DoorAt(1));
    EXPECT_EQ(Figure().GetDoor((d1 + d2) * 0.5f), &DoorAt(1));
}

// The skin worn is every child of its name, and the figure animates the last of them.
TEST_F(WallPlaneTest, TheFigureAnimatesTheLastChildWearingTheSkin) {
    nlohmann::json node = {
        {"prefab", "Prefab/Kit/Player2D"},
        {"name", "Twin"},
        {"children",
         {{{"name", "char_01"}, {"components", {{{"type", "Animator"}, {"controller", "Anim/Char"}}}}}}}};
    fw::SceneObject* o = engine.resources().InstantiateNode(node, engine.scene(), nullptr, "WallPlaneTest");
    ASSERT_NE(o, nullptr);
    fw::SceneObject* first = o->transform()->Find("char_01")->gameObject();
    fw::SceneObject* last = o->transform()->GetChild(o->transform()->childCount() - 1)->gameObject();
    ASSERT_NE(first, last);
    ASSERT_EQ(last->name(), "char_01");
    Player2DView twin(o);
    twin.SetSkin();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(last->activeSelf());
    EXPECT_FALSE(twin.canvasTran.activeSelf());
    EXPECT_EQ(twin.playerAni.Get(), last->GetComponent<fw::Animator>());
}

// The walking step, one frame at a time after the entry: only a held touch with a drag under way
// walks; the stick's sign picks the facing (zero counts as left); double speed walks at 2.4; a
// stair trigger adds a 0.05 drop per frame that the camera does not share.
TEST_F(WallPlaneTest, TheFigureWalksOnlyWhileADragIsHeld) {
    Place({-2, 0, 2});
    Enter(DoorAt(0));
    ASSERT_NE(FramesUntil([&] { return Figure().isHandle; }), -1);
    fw::SceneObject* stair = engine.scene().CreateObject("stair_01", nullptr);
    struct Case {
        const char* what;
        bool touch, drag;
        float x;
        bool fast, onStair;
        float dx, dy, yaw;  // per frame, world units; the facing's yaw, degrees (-1: unchanged)
    } cases[] = {
        {"right", true, true, 0.5f, false, false, 1.5f / 60, 0, 90},
        {"left", true, true, -0.5f, false, false, -1.5f / 60, 0, 270},
        {"zero x counts as left", true, true, 0, false, false, -1.5f / 60, 0, 270},
        {"double speed", true, true, 0.5f, true, false, 2.4f / 60, 0, 90},
        {"on a stair", true, true, 0.5f, false, true, 1.5f / 60, -0.05f, 90},
        {"on a stair, double speed", true, true, 0.5f, true, true, 2.4f / 60, -0.05f, 90},
        {"touch held, no drag", true, false, 0.5f, false, false, 0, 0, -1},
        {"drag without a touch", false, true, 0.5f, false, false, 0, 0, -1},
    };
    bool held = false;
    for (const Case& c : cases) {
        if (c.touch != held)
            engine.input().QueuePointer(c.touch ? fw::PointerEvent::Kind::Down : fw::PointerEvent::Kind::Up,
                                        {10, 10});
        held = c.touch;
        Player2DView::hudStick = [&c](fw::Vector2& dir) {
            dir = {c.x, 0};
            return c.drag;
        };
        PlayerMgr::Instance().DoubleSpeed = c.fast;
        if (c.onStair)
            Figure().OnEnterGOEvent(stair);
        else
            Figure().OnExitGOEvent(stair);
        Frames(1);  // the touch reaches the input
        const fw::Vector3 before = Figure().Tran->position(), cam = CameraPos();
        const float yawBefore = Figure().Tran->eulerAngles().y;
        Frames(1);
        const fw::Vector3 moved = Figure().Tran->position() - before, camMoved = CameraPos() - cam;
        EXPECT_NEAR(moved.x, c.dx, 1e-3f) << c.what;
        EXPECT_NEAR(moved.y, c.dy, 1e-3f) << c.what;
        EXPECT_NEAR(moved.z, 0, 1e-3f) << c.what;
        EXPECT_TRUE(Near(camMoved, {c.dx, 0, 0}, 1e-3f)) << c.what;
        EXPECT_NEAR(Figure().Tran->eulerAngles().y, c.yaw < 0 ? yawBefore : c.yaw, 0.01f) << c.what;
        EXPECT_EQ(Figure().playerAni->GetBool("Walk"), c.dx != 0) << c.what;
    }
    Player2DView::hudStick = nullptr;
    PlayerMgr::Instance().DoubleSpeed = false;
}

// ---- Faults: what outlived a restart or let the figure take two items.

// A restart during the walk into the wall ends the passage: no hand-over, no ChangeTo2D, and
// the camera follows the character standing at the start.
TEST_F(WallPlaneTest, ARestartDuringTheEntryWalkEndsThePassage) {
    Place({-2, 0, 2});
    Enter(DoorAt(0));
    Frames(20);
    Restart();
    Frames(60);
    EXPECT_EQ(Seen(SendType::ChangeTo2D), 0);
    EXPECT_FALSE(Figure().Tran.activeSelf());
    EXPECT_TRUE(CameraMgr::Instance().isPlayer3D);
    EXPECT_TRUE(Near(CameraPos(), T().position() + fw::Vector3(-7, 14, -7)));
    EXPECT_TRUE(P().handleEnable);
    // The key's sparkle is on again (unseen while the carried key is hidden).
    ASSERT_TRUE(P().keyFx);
    EXPECT_TRUE(P().keyFx->gameObject()->activeSelf());
}

// A restart during the walk out of a door ends it too: the character stays at the start.
TEST_F(WallPlaneTest, ARestartDuringTheExitWalkEndsIt) {
    Place({-2, 0, 2});
    Enter(DoorAt(0));
    Frames(48 + 24);
    Figure().OutWall(DoorAt(1).triggerTran.gameObject());
    Frames(30);
    Restart();
    Frames(60);
    EXPECT_EQ(Seen(SendType::ChangeTo3D), 0);
    EXPECT_TRUE(Near(T().position(), {0, 0, 0}, 0.05f));
    EXPECT_TRUE(Near(CameraPos(), T().position() + fw::Vector3(-7, 14, -7)));
}

// A restart during the figure's pick-up drops it: no GetKey later, the level key stays.
TEST_F(WallPlaneTest, ARestartDuringTheFiguresPickUpDropsIt) {
    Place({-2, 0, 2});
    Enter(DoorAt(0));
    Frames(48 + 24);
    Figure().OnEnterGOEvent(LevelKey());
    Frames(20);
    Restart();
    Frames(90);
    EXPECT_EQ(Seen(SendType::GetKey), 0);
    EXPECT_TRUE(LevelKey()->activeSelf());
    EXPECT_FALSE(Figure().isHandle);
    EXPECT_FALSE(Figure().HasItem());
    EXPECT_FALSE(Figure().canvasTran.activeSelf());
}

// A restart during the figure's entry walk stops it where the figure was put back, hidden and
// without control.
TEST_F(WallPlaneTest, ARestartDuringTheFiguresEntryKillsIt) {
    Place({-2, 0, 2});
    Enter(DoorAt(0));
    Frames(48 + 10);
    Restart();
    Frames(30);
    EXPECT_EQ(Seen(SendType::CloseDrag), 0);
    EXPECT_FALSE(Figure().isHandle);
    EXPECT_TRUE(Near(Figure().Tran->position(), Figure().originalPos));
}

// A key and a crate touched in one step, or a second touch during the fill, start one pick-up;
// the entry's end gives no control while it runs.
TEST_F(WallPlaneTest, OnePickUpAtATimeAndNoControlUntilItEnds) {
    Place({-2, 0, 2});
    Enter(DoorAt(0));
    Frames(48);
    ASSERT_TRUE(Figure().Tran.activeSelf());
    Figure().OnEnterGOEvent(LevelKey());
    Figure().OnEnterGOEvent(Plane().crates[0].gameObject());
    Frames(30);  // past the entry's end
    EXPECT_EQ(Seen(SendType::CloseDrag), 1);
    EXPECT_FALSE(Figure().isHandle);
    Figure().OnEnterGOEvent(LevelKey());
    Frames(40);  // past the pick-up's end
    EXPECT_TRUE(Figure().isHandle);
    EXPECT_EQ(Seen(SendType::GetKey), 1);
    EXPECT_EQ(Seen(SendType::GetCrate), 0);
    EXPECT_EQ(Figure().GetState(), State::Key);
    EXPECT_FALSE(Figure().crateTran.activeSelf());
    EXPECT_TRUE(Plane().crates[0].activeSelf());
}

}  // namespace
