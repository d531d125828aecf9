// The HUD's gear opens the settings window; its two switches flip music and effects, are saved at
// once and reach the sound player; the level number shows on the HUD. SoundMgr turns the game's
// moments into effects, and none while effects are off.
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/side/SettingsMgr.h"
#include "game/side/SoundMgr.h"
#include "game/ui/gift/SettingWindow.h"
#include "tests/game/ui/HudTestFixture.h"

namespace {

// Adds to the HUD fixture a way to tap a control inside the settings window by its place on the
// screen, and to read the label under a switch.
class SettingWindowTest : public hudtest::HudTest {
  protected:
    static constexpr const char* kSettings = "ModalPanel/Win_SettingWindow/Root/imgBG/";
    fw::Audio& Audio() { return engine().Service<fw::Audio>(); }
    // A missing control fails the assertion and leaves only this helper; the calling test runs on,
    // so its later failures may stem from the missed tap.
    void TapSetting(const std::string& control) {
        auto p = engine().Service<fw::UISystem>().ScreenCenterOf(std::string(kSettings) + control);
        ASSERT_TRUE(p.has_value()) << control;
        Pointer(fw::PointerEvent::Kind::Down, *p);
        Pointer(fw::PointerEvent::Kind::Up, *p);
    }
    // Searches from the window's own transform, which is why the path starts at Root and not at
    // ModalPanel as in kSettings.
    std::string SwitchText(const std::string& control) {
        return SettingWindow::Instance()
            ->transform()
            ->Find("Root/imgBG/" + control + "/Text")
            ->gameObject()
            ->GetComponent<fw::Text>()
            ->text();
    }
};

TEST_F(SettingWindowTest, TheGearOpensTheSwitchesWhichAreSavedAndHeard) {
    SettingsMgr::Instance().Init();
    Open();
    Tap("Root/btnSetting");
    ASSERT_TRUE(SettingWindow::Instance()->hasOpen);
    Frames(30);  // the opening animation
    EXPECT_EQ(SwitchText("btnMusic"), "MUSIC: ON");
    EXPECT_EQ(SwitchText("btnSound"), "SOUND: ON");
    EXPECT_TRUE(Audio().musicOn());

    TapSetting("btnMusic");
    EXPECT_EQ(SwitchText("btnMusic"), "MUSIC: OFF");
    // The fallback of -1 tells a switch saved as off (0) from one that was never saved.
    EXPECT_EQ(LocalSave::GetInt(SaveKey::OpenMusic, -1), 0);
    EXPECT_FALSE(Audio().musicOn());
    EXPECT_TRUE(Audio().effectsOn());

    TapSetting("btnSound");
    EXPECT_EQ(SwitchText("btnSound"), "SOUND: OFF");
    EXPECT_EQ(LocalSave::GetInt(SaveKey::OpenSound, -1), 0);
    EXPECT_FALSE(Audio().effectsOn());
    // The second tap checks that the button toggles, and that the way back on is saved as well.
    TapSetting("btnSound");
    EXPECT_EQ(LocalSave::GetInt(SaveKey::OpenSound, -1), 1);
    EXPECT_TRUE(Audio().effectsOn());

    TapSetting("btnClose");
    EXPECT_FALSE(SettingWindow::Instance()->hasOpen);

    // A later start reads the saved switches back.
    Audio().SetMusicOn(true);
    // Music was just turned on by hand while its saved value is 0, so the false below can only
    // come from Init reading the save. Sound was saved as 1 and stays on.
    SettingsMgr::Instance().Init();
    EXPECT_FALSE(Audio().musicOn());
    EXPECT_TRUE(Audio().effectsOn());
}

TEST_F(SettingWindowTest, TheHudShowsTheLevelNumberReached) {
    LocalSave::SetInt(SaveKey::CURSCENE_ID, 7);
    MainWindow* hud = Open();
    ASSERT_NE(hud->txtLevel, nullptr);
    EXPECT_EQ(hud->txtLevel->text(), "LEVEL 7");
    LocalSave::SetInt(SaveKey::CURSCENE_ID, 8);
    // The HUD takes the number from the save when Skip arrives, so 8 has to be saved before the
    // message goes out.
    Send::SendMsg(SendType::Skip);
    EXPECT_EQ(hud->txtLevel->text(), "LEVEL 8");
}

TEST_F(SettingWindowTest, SoundMgrPlaysTheMomentsAndNothingWhileEffectsAreOff) {
    engine().scene().CreateObject("Sound")->AddComponent<SoundMgr>();
    Open();
    Frames(1);  // Start loads the clips and starts the music
    EXPECT_EQ(Audio().musicClip(), Audio().LoadClip("Sound/music"));
    const struct {
        SendType type;
        const char* clip;
    } cases[] = {{SendType::OpenDoor, "Sound/door"},      {SendType::LayDowmItem, "Sound/laydown"},
                 {SendType::CloseDoor, "Sound/complete"}, {SendType::DrownWater, "Sound/death"},
                 {SendType::PickUpGold, "Sound/coin"},    {SendType::MoveToOffice, "Sound/button"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        // Earlier effects are in the count too, so each case compares against its own starting
        // value and expects exactly one more.
        const int before = Audio().effectsPlayed();
        Send::SendMsg(c.type, {fw::Vector3{}});
        EXPECT_EQ(Audio().effectsPlayed(), before + 1);
        EXPECT_EQ(Audio().lastEffect(), c.clip);
    }
    // MoveToOffice stands last in the table, so no other case's clip can come between its button
    // sound and the laser.
    Frames(31);  // the laser follows the button
    EXPECT_EQ(Audio().lastEffect(), "Sound/laser");

    Tap("Root/btnSetting");
    EXPECT_EQ(Audio().lastEffect(), "Sound/tap");

    SettingsMgr::Instance().SetSoundOn(false);
    // The count is compared because lastEffect keeps naming the previous clip and could not show
    // silence. Both routes are tried: a message and a button press.
    const int before = Audio().effectsPlayed();
    Send::SendMsg(SendType::OpenDoor);
    MainWindow::Instance()->btnSetting->Press();
    EXPECT_EQ(Audio().effectsPlayed(), before);
    EXPECT_FALSE(log.Contains(fw::LogLevel::Error, "Audio:")) << "every shipped clip loads";
}

}  // namespace
