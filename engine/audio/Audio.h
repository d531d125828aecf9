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
//
// A start-up that must show its first frame soon (the browser's) can put decoding off as well
// (SetDecodeLater): a loaded clip then keeps its file and is decoded at the first call that needs
// its samples or length (a play, ClipSeconds, a mix, the device opening with it as the music) or
// by DecodeNextPending, whichever comes first. A file that is plainly no WAV is still refused at
// once; one that SDL refuses later gets the same error line then, and the clip stays silent, as
// the id -1 would have been.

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
    /// The clip's length in seconds (as recorded, whether converted yet or not; a clip whose
    /// decoding was put off is decoded now); 0 for an unknown id or a clip SDL could not read.
    float ClipSeconds(int clip);

    /// Puts off the decoding of clips loaded from now on (true) until they are needed or
    /// DecodeNextPending runs; false (the default) decodes each clip as it loads.
    void SetDecodeLater(bool later) { decodeLater_ = later; }
    /// Decodes the earliest loaded clip whose decoding was put off (and converts it when a device
    /// is open). False when none was waiting.
    bool DecodeNextPending();
    /// Clips loaded whose decoding was put off and has not run yet.
    int pendingClips() const;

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
        std::string file;             // the WAV file while its decoding is put off; empty after
        bool pending = false;         // decoding put off (see SetDecodeLater)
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
    /// Decodes a clip whose decoding was put off; false (with the load's error line, the clip left
    /// silent) when SDL cannot read it, and for a clip that failed before.
    bool DecodePending(Clip& clip);
    /// Makes clip `clip` ready to be queued: decoded, and converted when a device mixes it.
    /// False, with nothing to play, when it cannot be.
    bool Ready(int clip);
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
    bool decodeLater_ = false;  // clips loaded now keep their file until decoded (SetDecodeLater)
    int effectsPlayed_ = 0;
    std::string lastEffect_;
};

}  // namespace fw
