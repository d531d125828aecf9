#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace fw {

namespace {

void Callback(void* user, Uint8* stream, int len) {
    static_cast<Audio*>(user)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

/// Whether `bytes` starts as a WAV file does (a RIFF file of form WAVE); what follows is SDL's to judge.
bool LooksLikeWav(const std::string& bytes) {
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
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

// PCM, mu-law and IMA ADPCM clips all load; a "fact" chunk sets the length of a clip whose last
// ADPCM block is padded, so a music loop joins without a gap.
bool Audio::Decode(const std::string& bytes, Clip& clip, std::string& error) {
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        error = SDL_GetError();
        return false;
    }
    // Only checks that a conversion exists; the conversion itself waits until the clip is mixed.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, kRate) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buf);
        return false;
    }
    const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * std::max<size_t>(spec.channels, 1);
    clip.format = spec.format;
    clip.channels = spec.channels;
    clip.rate = spec.freq;
    clip.frames = len / frameBytes;
    clip.source.assign(buf, buf + clip.frames * frameBytes);
    SDL_FreeWAV(buf);
    if (clip.frames == 0 || clip.rate <= 0) {
        error = "no samples";
        return false;
    }
    return true;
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
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!device) {
        Log::WarningF("Audio: no sound device ({}); the game plays silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device opens paused: its thread mixes nothing until every clip it may meet is ready for
    // it. Clips still waiting to be decoded are not played yet, but for the music set before.
    if (musicClip_ >= 0 && !DecodePending(clips_[static_cast<size_t>(musicClip_)])) musicClip_ = -1;
    for (Clip& c : clips_)
        if (!c.pending) Convert(c);
    device_ = device;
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
    std::string bytes;
    Resources::ReadFile(*file, bytes);  // an unreadable file is an empty one, refused below
    std::string error;
    Clip clip;
    clip.path = path;
    if (decodeLater_ && LooksLikeWav(bytes)) {
        clip.file = std::move(bytes);
        clip.pending = true;
    } else if (bytes.empty() || !Decode(bytes, clip, error)) {
        Log::ErrorF("Audio: sound clip \"{}\" unreadable: {}", path, error.empty() ? "empty file" : error);
        return -1;
    }
    // A device mixes on its own thread: hand it only converted clips (a clip still to be decoded
    // is made ready before anything plays it).
    if (device_ && !clip.pending) Convert(clip);
    Lock();
    clips_.push_back(std::move(clip));
    const int id = static_cast<int>(clips_.size()) - 1;
    Unlock();
    return id;
}

float Audio::ClipSeconds(int clip) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return 0;
    Clip& c = clips_[static_cast<size_t>(clip)];
    if (!DecodePending(c)) return 0;
    return static_cast<float>(static_cast<double>(c.frames) / c.rate);
}

bool Audio::DecodePending(Clip& clip) {
    if (!clip.pending) return clip.frames > 0;
    clip.pending = false;
    const std::string file = std::move(clip.file);
    clip.file = {};
    std::string error;
    if (!Decode(file, clip, error)) {
        Log::ErrorF("Audio: sound clip \"{}\" unreadable: {}", clip.path, error);
        // Silent from now on: no samples to convert or mix, and every play refused.
        clip.frames = 0;
        clip.source = {};
        clip.converted = true;
        return false;
    }
    return true;
}

bool Audio::Ready(int clip) {
    Clip& c = clips_[static_cast<size_t>(clip)];
    if (!DecodePending(c)) return false;
    // A device mixes on its own thread: hand it only converted clips.
    if (device_) Convert(c);
    return true;
}

bool Audio::DecodeNextPending() {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].pending) {
            Ready(static_cast<int>(i));
            return true;
        }
    return false;
}

int Audio::pendingClips() const {
    return static_cast<int>(
        std::count_if(clips_.begin(), clips_.end(), [](const Clip& c) { return c.pending; }));
}

void Audio::Convert(Clip& clip) {
    if (clip.converted || clip.pending) return;
    clip.converted = true;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, clip.format, Uint8(clip.channels), clip.rate, AUDIO_F32SYS, 1, kRate) < 0) {
        Log::ErrorF("Audio: sound clip \"{}\" cannot be converted: {}", clip.path, SDL_GetError());
        clip.source = {};
        return;
    }
    const size_t len = clip.source.size();
    std::vector<Uint8> work(len * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), clip.source.data(), len);
    clip.source = {};
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::ErrorF("Audio: sound clip \"{}\" cannot be converted: {}", clip.path, SDL_GetError());
        return;
    }
    const int outBytes = cvt.needed ? cvt.len_cvt : cvt.len;
    clip.samples.resize(static_cast<size_t>(outBytes) / sizeof(float));
    std::memcpy(clip.samples.data(), work.data(), clip.samples.size() * sizeof(float));
}

bool Audio::PlayEffect(int clip, float volume) {
    if (!effectsOn_ || clip < 0 || clip >= static_cast<int>(clips_.size())) return false;
    if (!Ready(clip)) return false;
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
    // Without a device the music waits for the first mix (or the device) to be decoded.
    if (device_ && clip >= 0 && !Ready(clip)) clip = -1;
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
    // Without a device this runs on the caller's thread (tests), which may convert; with one,
    // every clip was converted before the device started.
    if (!device_) {
        if (musicClip_ >= 0 && !DecodePending(clips_[static_cast<size_t>(musicClip_)])) musicClip_ = -1;
        if (musicClip_ >= 0) Convert(clips_[static_cast<size_t>(musicClip_)]);
        for (const Voice& v : voices_) Convert(clips_[static_cast<size_t>(v.clip)]);
    }
    if (musicOn_ && musicClip_ >= 0 && !clips_[static_cast<size_t>(musicClip_)].samples.empty()) {
        const std::vector<float>& s = clips_[static_cast<size_t>(musicClip_)].samples;
        for (int i = 0; i < frames; ++i) {
            out[i] += s[musicPos_] * musicVolume_;
            if (++musicPos_ >= s.size()) musicPos_ = 0;
        }
    }
    for (Voice& v : voices_) {
        const std::vector<float>& s = clips_[static_cast<size_t>(v.clip)].samples;
        const size_t n = std::min(static_cast<size_t>(frames), s.size() - std::min(v.pos, s.size()));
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
