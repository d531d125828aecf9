#pragma once
// The engine's sound player: short effects mixed over each other and one looping music track, on
// SDL's audio device with a small mixer of our own (the same code on the desktop and in the
// browser, where SDL drives the page's audio context).
//
// Without an opened device (headless runs, tests) everything is accepted and nothing is heard:
// clips still load, plays are counted, and the run stays a pure function of its inputs. A
// browser's audio context starts suspended until the first touch; Resume() is the page's hook.
//
// Clips are WAV files in the content tree (16-bit PCM, mu-law or IMA ADPCM), loaded by resource
// path ("Sound/coin") and decoded at once; they are converted to the mixer's format (mono float at
// kRate, a resampling for clips of another rate) only when something mixes them: when a device
// opens, or at the first Mix without one. A run that never hears a sound never pays for it. A
// missing or unreadable clip is an error line and the id -1, which every call ignores.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace fw {

class Audio : public EngineService {
  public:
    static constexpr int kRate = 22050;  // mixer sample rate, Hz
    static constexpr int kVoices = 12;   // effects heard at once; the oldest gives way

    explicit Audio(Engine& engine);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// The current engine's sound player; null without an engine.
    static Audio* Current();

    /// Opens the default output device. False (with a warning line) when there is none; the
    /// player then stays silent as in a headless run.
    bool OpenDevice();
    /// Whether an output device is open.
    bool HasDevice() const { return device_ != 0; }
    /// Starts a device the platform had held back (a browser before its first touch).
    void Resume();

    /// Loads the WAV clip at resource path `path` (".wav" added); the same path twice gives the
    /// same id. -1 with an error line when missing or unreadable.
    int LoadClip(const std::string& path);
    /// The clip's length in seconds (as recorded, whether converted yet or not); 0 for an unknown id.
    float ClipSeconds(int clip) const;

    /// Plays clip `clip` once at `volume` (0..1) over whatever plays. Returns false, playing
    /// nothing, when effects are off or the id is unknown.
    bool PlayEffect(int clip, float volume = 1);
    /// Loops clip `clip` as the music at `volume` (0..1), replacing any music; silent while music
    /// is off, and heard once it is switched on again.
    void PlayMusic(int clip, float volume = 1);
    /// Stops the music.
    void StopMusic();
    /// The music's clip id; -1 when none is set.
    int musicClip() const { return musicClip_; }

    /// Switches effects on or off; switching off cuts the effects that are playing.
    void SetEffectsOn(bool on);
    bool effectsOn() const { return effectsOn_; }
    /// Switches the music on or off (the track keeps its place in the loop while off).
    void SetMusicOn(bool on);
    bool musicOn() const { return musicOn_; }

    /// Effects started since the player was made (heard or not: also counted without a device).
    int effectsPlayed() const { return effectsPlayed_; }
    /// Resource path of the last effect started; "" before the first.
    const std::string& lastEffect() const { return lastEffect_; }

    /// Mixes `frames` mono samples into `out` and advances every voice (the device's callback;
    /// public so that tests can mix without a sound card, in which case it converts the clips it
    /// needs first).
    void Mix(float* out, int frames);

  private:
    struct Clip {
        std::string path;
        std::vector<uint8_t> source;  // decoded WAV samples as SDL loaded them; freed once converted
        uint16_t format = 0;          // SDL audio format of `source`
        int channels = 1;             // of `source`
        int rate = kRate;             // Hz, of `source`
        size_t frames = 0;            // length of `source` in frames
        bool converted = false;       // `samples` holds the mixer's copy (empty if conversion failed)
        std::vector<float> samples;   // mono float at kRate
    };
    struct Voice {
        int clip = -1;
        size_t pos = 0;
        float volume = 1;
    };
    /// Reads WAV file `bytes` into `clip` (decoded samples and their format, not converted);
    /// false with `error` set when SDL cannot read it or has no conversion to the mixer's format.
    static bool Decode(const std::string& bytes, Clip& clip, std::string& error);
    /// Converts `clip` to the mixer's format unless done (an error line and silence on failure).
    void Convert(Clip& clip);
    void Lock();
    void Unlock();

    Engine& engine_;
    uint32_t device_ = 0;        // SDL audio device id; 0 when none is open
    std::vector<Clip> clips_;    // loaded clips, by id
    std::vector<Voice> voices_;  // effects playing
    int musicClip_ = -1;         // looping track; -1 for none
    size_t musicPos_ = 0;        // sample position within the music loop
    float musicVolume_ = 1;
    bool effectsOn_ = true;
    bool musicOn_ = true;
    int effectsPlayed_ = 0;
    std::string lastEffect_;
};

}  // namespace fw
