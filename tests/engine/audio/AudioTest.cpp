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
    // Half the rate comes out twice as long at the mixer's rate.
    EXPECT_NEAR(audio->ClipSeconds(audio->LoadClip("Sound/slow")), 200.0f / fw::Audio::kRate,
                2.0f / fw::Audio::kRate);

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

}  // namespace
