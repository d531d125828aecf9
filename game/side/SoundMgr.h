#pragma once
// The game's sound player on the persistent start-up object: it turns the moments that matter
// into effects (through the engine's sound player) and keeps the music loop going.
//
//   step      every kStepInterval while the character walks under control
//   pickup    a pick-up's progress completes              laydown  LayDowmItem
//   door      OpenDoor (the exit door opens)              coin     PickUpGold, ShowFlyEffect
//   button    MoveToOffice (a crate on a button: the camera glides to what it switched)
//   laser     kLaserDelay after that, as the laser or fence switches
//   fall      a fall starts                                death    AcrossAnimal, DrownWater
//   complete  CloseDoor (the character is in the exit door)
//   tap       any button click in a window
//
// Each effect started is also a trace event {"kind":"sound","name":...}, so headless runs show
// what a player would have heard. Whether music and effects are heard is SettingsMgr's switch.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "game/frame/BoxedArgs.h"
#include "game/frame/Singleton.h"

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
  public:
    static constexpr float kStepInterval = 0.3f;  // seconds between steps while walking
    static constexpr float kLaserDelay = 0.5f;    // seconds from the button to the laser
    static constexpr float kMusicVolume = 0.45f;  // the loop sits under the effects

    /// The clips' names, in id order; each is loaded from "Sound/<name>".
    static constexpr std::array<const char*, 12> kClips = {"step",  "pickup",   "laydown", "door",
                                                           "coin",  "button",   "laser",   "fall",
                                                           "death", "complete", "tap",     "music"};

    /// What the step, fall and pick-up sounds follow, read every frame.
    struct CharacterState {
        bool walking = false;    // walking under control (the "Walk" clip)
        bool falling = false;    // a fall is under way
        bool pickingUp = false;  // a pick-up or lay-down progress runs
        bool carrying = false;   // the key or a crate is carried
    };
    /// The character's state, installed by the start-up module (this module sits below the
    /// character's); empty without a character. Unset, the character makes no sound.
    static inline std::function<std::optional<CharacterState>()> characterState;

    /// Plays the effect `name` (one of kClips); false when effects are off or it is unknown.
    bool PlayEffect(const std::string& name);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Bind(bool on);
    void OnAnyClick();
    int ClipId(const std::string& name) const;

    std::array<int, kClips.size()> clipIds_{};  // the engine's clip id per kClips entry; -1 missing
    bool bound_ = false;
    float stepTimer_ = 0;      // seconds until the next step may sound
    bool wasFalling_ = false;  // the character was falling at the last frame
    bool wasPicking_ = false;  // a pick-up or lay-down progress ran at the last frame
};
