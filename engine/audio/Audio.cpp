#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace fw {

namespace {

void Callback(void* user, Uint8* stream, int len) {
    static_cast<Audio*>(user)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

/// The WAV file's samples as mono float at Audio::kRate; empty (with `error` set) when SDL cannot
/// read or convert it. PCM, mu-law and IMA ADPCM clips all load; a "fact" chunk sets the length
/// of a clip whose last ADPCM block is padded, so a music loop joins without a gap.
std::vector<float> Decode(const std::string& bytes, std::string& error) {
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        error = SDL_GetError();
        return {};
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, Audio::kRate) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buf);
        return {};
    }
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return {};
    }
    const int outBytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> samples(static_cast<size_t>(outBytes) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace

Audio::Audio(Engine& engine) : engine_(engine) {
    voices_.reserve(kVoices);
}

Audio::~Audio() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Audio* Audio::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Service<Audio>() : nullptr;
}

bool Audio::OpenDevice() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::WarningF("Audio: no sound ({}); the game plays silently", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;  // about 46 ms: short enough for a tap, long enough for a browser
    want.callback = Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // SDL converts to whatever the hardware wants; the mixer always sees this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!device_) {
        Log::WarningF("Audio: no sound device ({}); the game plays silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    Log::InfoF("Audio: device open ({} Hz)", got.freq);
    return true;
}

void Audio::Resume() {
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

int Audio::LoadClip(const std::string& path) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].path == path) return static_cast<int>(i);
    auto file = engine_.resources().Resolve(path, {".wav"});
    if (!file) {
        Log::ErrorF("Audio: no sound clip \"{}\"", path);
        return -1;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::vector<float> samples = bytes.empty() ? std::vector<float>{} : Decode(bytes, error);
    if (samples.empty()) {
        Log::ErrorF("Audio: sound clip \"{}\" unreadable: {}", path, error.empty() ? "empty file" : error);
        return -1;
    }
    Lock();
    clips_.push_back({path, std::move(samples)});
    const int id = static_cast<int>(clips_.size()) - 1;
    Unlock();
    return id;
}

float Audio::ClipSeconds(int clip) const {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return 0;
    return static_cast<float>(clips_[static_cast<size_t>(clip)].samples.size()) / kRate;
}

bool Audio::PlayEffect(int clip, float volume) {
    if (!effectsOn_ || clip < 0 || clip >= static_cast<int>(clips_.size())) return false;
    ++effectsPlayed_;
    lastEffect_ = clips_[static_cast<size_t>(clip)].path;
    // Queued with or without a device: without one nothing calls Mix, and the cap bounds the queue.
    Lock();
    if (static_cast<int>(voices_.size()) >= kVoices) voices_.erase(voices_.begin());
    voices_.push_back({clip, 0, std::clamp(volume, 0.0f, 1.0f)});
    Unlock();
    return true;
}

void Audio::PlayMusic(int clip, float volume) {
    if (clip >= static_cast<int>(clips_.size())) clip = -1;
    Lock();
    musicClip_ = clip;
    musicPos_ = 0;
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Unlock();
}

void Audio::StopMusic() {
    PlayMusic(-1);
}

void Audio::SetEffectsOn(bool on) {
    Lock();
    effectsOn_ = on;
    if (!on) voices_.clear();
    Unlock();
}

void Audio::SetMusicOn(bool on) {
    Lock();
    musicOn_ = on;
    Unlock();
}

void Audio::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    if (musicOn_ && musicClip_ >= 0) {
        const std::vector<float>& s = clips_[static_cast<size_t>(musicClip_)].samples;
        for (int i = 0; i < frames; ++i) {
            out[i] += s[musicPos_] * musicVolume_;
            if (++musicPos_ >= s.size()) musicPos_ = 0;
        }
    }
    for (Voice& v : voices_) {
        const std::vector<float>& s = clips_[static_cast<size_t>(v.clip)].samples;
        const size_t n = std::min(static_cast<size_t>(frames), s.size() - v.pos);
        for (size_t i = 0; i < n; ++i) out[i] += s[v.pos + i] * v.volume;
        v.pos += n;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [this](const Voice& v) {
                                     return v.pos >= clips_[static_cast<size_t>(v.clip)].samples.size();
                                 }),
                  voices_.end());
    // A soft limit keeps several loud effects from clipping harshly.
    for (int i = 0; i < frames; ++i) out[i] = out[i] / (1.0f + std::abs(out[i]) * 0.25f);
}

void Audio::Lock() {
    if (device_) SDL_LockAudioDevice(device_);
}

void Audio::Unlock() {
    if (device_) SDL_UnlockAudioDevice(device_);
}

}  // namespace fw
