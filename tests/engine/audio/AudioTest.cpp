// The sound player without a sound card: clips load from a content folder, effects and music
// mix as the switches say, and bad clips are refused with an error line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace {

namespace fs = std::filesystem;

/// A 16-bit mono WAV of `samples` at `rate` Hz.
std::string Wav(const std::vector<int16_t>& samples, int rate) {
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::string w = "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
                    u32(static_cast<uint32_t>(rate)) + u32(static_cast<uint32_t>(rate * 2)) + u16(2) +
                    u16(16) + "data" + u32(data);
    w.append(reinterpret_cast<const char*>(samples.data()), data);
    return w;
}

/// A mono WAV of coding `format` (7 mu-law, 0x11 IMA ADPCM) whose "fact" chunk says `frames`.
std::string CodedWav(uint16_t format, const std::string& data, uint32_t frames, int rate) {
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    const auto r = static_cast<uint32_t>(rate);
    const std::string fmt =
        format == 7 ? u16(7) + u16(1) + u32(r) + u32(r) + u16(1) + u16(8) + u16(0)
                    : u16(0x11) + u16(1) + u32(r) + u32(r / 2) + u16(256) + u16(4) + u16(2) + u16(505);
    const std::string body = "fmt " + u32(static_cast<uint32_t>(fmt.size())) + fmt + "fact" + u32(4) +
                             u32(frames) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(4 + body.size())) + "WAVE" + body;
}

class AudioTest : public ::testing::Test {
  protected:
    AudioTest() : root(fs::temp_directory_path() / ("fw_audio_" + std::to_string(::getpid()))) {
        fs::create_directories(root / "Sound");
        Write("Sound/half", Wav(std::vector<int16_t>(100, 16384), fw::Audio::kRate));  // 0.5 for 100 samples
        Write("Sound/quarter", Wav(std::vector<int16_t>(50, 8192), fw::Audio::kRate));
        Write("Sound/slow", Wav(std::vector<int16_t>(100, 16384), fw::Audio::kRate / 2));
        Write("Sound/broken", "RIFF not really a wave file");
        engine = std::make_unique<fw::Engine>(root.string());
        audio = &engine->Service<fw::Audio>();
    }
    ~AudioTest() override {
        engine.reset();
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(root / (path + ".wav"), std::ios::binary) << bytes;
    }
    /// `n` mixed samples.
    std::vector<float> Mixed(int n) {
        std::vector<float> out(static_cast<size_t>(n));
        audio->Mix(out.data(), n);
        return out;
    }
    /// What the soft limit makes of a sum `x`.
    static float Limited(float x) { return x / (1 + std::abs(x) * 0.25f); }

    fs::path root;
    std::unique_ptr<fw::Engine> engine;
    fw::Audio* audio = nullptr;
    fw::LogCapture log;
};

TEST_F(AudioTest, ClipsLoadOnceConvertTheirRateAndBadOnesAreRefused) {
    EXPECT_FALSE(audio->HasDevice());
    const int half = audio->LoadClip("Sound/half");
    ASSERT_GE(half, 0);
    EXPECT_EQ(audio->LoadClip("Sound/half"), half);
    EXPECT_NEAR(audio->ClipSeconds(half), 100.0f / fw::Audio::kRate, 1e-6f);
    // Half the rate comes out twice as long at the mixer's rate, and converted when first mixed.
    const int slow = audio->LoadClip("Sound/slow");
    EXPECT_NEAR(audio->ClipSeconds(slow), 200.0f / fw::Audio::kRate, 2.0f / fw::Audio::kRate);
    audio->PlayMusic(slow);
    const std::vector<float> mixed = Mixed(200);
    for (int i : {60, 100, 140}) EXPECT_NEAR(mixed[size_t(i)], Limited(0.5f), 0.02f) << i;
    audio->StopMusic();

    EXPECT_EQ(audio->LoadClip("Sound/missing"), -1);
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "no sound clip \"Sound/missing\""));
    EXPECT_EQ(audio->LoadClip("Sound/broken"), -1);
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "sound clip \"Sound/broken\" unreadable"));
    EXPECT_EQ(audio->LoadClip("../outside"), -1);
    EXPECT_FALSE(audio->PlayEffect(-1));
    EXPECT_FALSE(audio->PlayEffect(99));
    EXPECT_EQ(audio->effectsPlayed(), 0);
}

TEST_F(AudioTest, EffectsMixOverEachOtherAndEndWithTheirClip) {
    const int half = audio->LoadClip("Sound/half"), quarter = audio->LoadClip("Sound/quarter");
    ASSERT_TRUE(audio->PlayEffect(half));
    ASSERT_TRUE(audio->PlayEffect(quarter, 0.5f));
    EXPECT_EQ(audio->effectsPlayed(), 2);
    EXPECT_EQ(audio->lastEffect(), "Sound/quarter");
    std::vector<float> out = Mixed(120);
    EXPECT_NEAR(out[0], Limited(0.5f + 0.125f), 1e-3f);
    EXPECT_NEAR(out[60], Limited(0.5f), 1e-3f);  // the quarter has ended
    EXPECT_NEAR(out[110], 0, 1e-6f);             // both have ended
    EXPECT_NEAR(Mixed(10)[0], 0, 1e-6f) << "a finished effect does not start again";
}

TEST_F(AudioTest, TheSwitchesSilenceMusicAndEffects) {
    const int half = audio->LoadClip("Sound/half"), quarter = audio->LoadClip("Sound/quarter");
    audio->PlayMusic(quarter);
    // The music loops: 50 samples of 0.25, again and again.
    std::vector<float> out = Mixed(130);
    EXPECT_NEAR(out[49], Limited(0.25f), 1e-3f);
    EXPECT_NEAR(out[50], Limited(0.25f), 1e-3f);
    EXPECT_NEAR(out[129], Limited(0.25f), 1e-3f);

    audio->SetMusicOn(false);
    audio->PlayEffect(half);
    out = Mixed(10);
    EXPECT_NEAR(out[0], Limited(0.5f), 1e-3f) << "effects go on without the music";
    audio->SetEffectsOn(false);
    EXPECT_NEAR(Mixed(10)[0], 0, 1e-6f) << "switching effects off cuts the one playing";
    EXPECT_FALSE(audio->PlayEffect(half));
    EXPECT_NEAR(Mixed(10)[0], 0, 1e-6f);

    audio->SetMusicOn(true);
    EXPECT_NEAR(Mixed(10)[0], Limited(0.25f), 1e-3f) << "the music comes back with its switch";
    audio->StopMusic();
    EXPECT_EQ(audio->musicClip(), -1);
    EXPECT_NEAR(Mixed(10)[0], 0, 1e-6f);
}

TEST_F(AudioTest, CompactCodingsLoadAtTheLengthTheirFactChunkGives) {
    // One IMA ADPCM block holds 505 samples: a header sample of 16384 (0.5) at step index 0,
    // then zero nibbles, which keep it there. The fact chunk cuts the padded block to 300.
    std::string block = std::string("\x00\x40\x00\x00", 4) + std::string(252, '\0');
    Write("Sound/adpcm", CodedWav(0x11, block, 300, fw::Audio::kRate));
    // mu-law 0x8F is 16764 (0.512); 101 bytes with a fact of 100.
    Write("Sound/mulaw", CodedWav(7, std::string(101, '\x8F'), 100, fw::Audio::kRate));
    struct Case {
        const char* path;
        size_t samples;
        float value;
    };
    for (const Case& c : {Case{"Sound/adpcm", 300, 0.5f}, Case{"Sound/mulaw", 100, 0.5116f}}) {
        const int id = audio->LoadClip(c.path);
        ASSERT_GE(id, 0) << c.path;
        EXPECT_NEAR(audio->ClipSeconds(id), float(c.samples) / fw::Audio::kRate, 0.5f / fw::Audio::kRate)
            << c.path;
        audio->PlayMusic(id);
        const std::vector<float> out = Mixed(int(c.samples) + 1);
        EXPECT_NEAR(out[0], Limited(c.value), 1e-3f) << c.path;
        EXPECT_NEAR(out[c.samples], Limited(c.value), 1e-3f) << c.path << ": the loop starts again at once";
    }
}

TEST_F(AudioTest, ClipsWhoseDecodingWasPutOffPlayAndFailAsDecodedOnes) {
    audio->SetDecodeLater(true);
    // A RIFF/WAVE start with no format chunk: only SDL's reading finds the fault.
    Write("Sound/hollow", std::string("RIFF\x04\x00\x00\x00WAVEjunk", 16));
    const int half = audio->LoadClip("Sound/half"), quarter = audio->LoadClip("Sound/quarter");
    const int hollow = audio->LoadClip("Sound/hollow");
    ASSERT_GE(half, 0);
    ASSERT_GE(hollow, 0);
    EXPECT_EQ(audio->pendingClips(), 3);
    EXPECT_EQ(audio->LoadClip("Sound/broken"), -1) << "plainly no WAV: refused at once";
    EXPECT_EQ(audio->LoadClip("Sound/half"), half);

    // Asked for before it is decoded: the length is exact, and a play mixes the clip's samples.
    EXPECT_NEAR(audio->ClipSeconds(half), 100.0f / fw::Audio::kRate, 1e-6f);
    ASSERT_TRUE(audio->PlayEffect(quarter));
    EXPECT_EQ(audio->pendingClips(), 1);
    EXPECT_NEAR(Mixed(10)[0], Limited(0.25f), 1e-3f);

    // SDL's refusal comes when the clip is needed, with the load's error line, and it stays silent.
    EXPECT_FALSE(log.Contains(fw::LogLevel::Error, "Sound/hollow"));
    EXPECT_FALSE(audio->PlayEffect(hollow));
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "sound clip \"Sound/hollow\" unreadable"));
    EXPECT_FALSE(audio->PlayEffect(hollow));
    EXPECT_EQ(audio->ClipSeconds(hollow), 0);
    EXPECT_EQ(audio->effectsPlayed(), 1);
    EXPECT_EQ(audio->pendingClips(), 0);
    EXPECT_FALSE(audio->DecodeNextPending());
}

TEST_F(AudioTest, MusicWhoseDecodingWasPutOffStartsAtTheFirstMixOrGoesIfUnreadable) {
    audio->SetDecodeLater(true);
    Write("Sound/hollow", std::string("RIFF\x04\x00\x00\x00WAVEjunk", 16));
    const int quarter = audio->LoadClip("Sound/quarter"), hollow = audio->LoadClip("Sound/hollow");
    const int half = audio->LoadClip("Sound/half");
    audio->PlayMusic(quarter);
    EXPECT_EQ(audio->pendingClips(), 3) << "setting the music decodes nothing yet";
    EXPECT_NEAR(Mixed(60)[55], Limited(0.25f), 1e-3f) << "the loop, decoded at the first mix";

    audio->PlayMusic(hollow);
    EXPECT_NEAR(Mixed(10)[0], 0, 1e-6f);
    EXPECT_EQ(audio->musicClip(), -1) << "unreadable music is no music, as a refused load would be";
    EXPECT_TRUE(log.Contains(fw::LogLevel::Error, "sound clip \"Sound/hollow\" unreadable"));

    // What is left decodes one clip a call, in load order.
    EXPECT_EQ(audio->pendingClips(), 1);
    EXPECT_TRUE(audio->DecodeNextPending());
    EXPECT_FALSE(audio->DecodeNextPending());
    audio->PlayMusic(half);
    EXPECT_NEAR(Mixed(10)[0], Limited(0.5f), 1e-3f);
}

TEST(AudioContentTest, TheMusicLoopIsExactlySixteenBeats) {
    // 16 beats at 112 a minute; a padded last block or a lost one would put a gap or a jump into
    // every pass of the loop.
    fw::Engine engine(FLATWALK_CONTENT_DIR);
    fw::Audio& audio = engine.Service<fw::Audio>();
    const int music = audio.LoadClip("Sound/music");
    ASSERT_GE(music, 0);
    EXPECT_NEAR(audio.ClipSeconds(music), 16 * 60.0f / 112, 2.0f / fw::Audio::kRate);
}

}  // namespace
