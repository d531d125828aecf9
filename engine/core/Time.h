#pragma once
// Game clocks. The frame loop advances them once per frame; everything reads them here.

namespace fw {

class Time {
  public:
    /// Scaled seconds of the current frame (0 while paused).
    float deltaTime() const { return deltaTime_; }
    /// Real seconds of the current frame, ignoring the time scale (0 while paused).
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since start-up.
    double time() const { return time_; }
    /// Real seconds since start-up.
    double unscaledTime() const { return unscaledTime_; }
    /// Multiplier of the scaled clock; negative values are clamped to 0.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    /// Length of one physics step in seconds (default 0.02); values <= 0 are refused.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float s) {
        if (s > 0) fixedDeltaTime_ = s;
    }
    /// Frames started so far (the first frame is 1).
    long frameCount() const { return frameCount_; }
    /// A paused clock (window lost focus, page hidden) advances neither clock.
    bool paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }
    /// A held scaled clock stands still (deltaTime 0) while the unscaled one runs on: what is
    /// timed in real seconds (a full-screen screen's countdown, window animations) keeps going.
    /// Independent of the time scale, which it leaves as it is.
    bool scaledHeld() const { return scaledHeld_; }
    void SetScaledHeld(bool held) { scaledHeld_ = held; }

    /// Starts a frame of `unscaledSeconds` real time.
    void BeginFrame(float unscaledSeconds) {
        if (unscaledSeconds < 0) unscaledSeconds = 0;
        if (paused_) unscaledSeconds = 0;
        unscaledDeltaTime_ = unscaledSeconds;
        deltaTime_ = scaledHeld_ ? 0 : unscaledSeconds * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDeltaTime_;
        ++frameCount_;
    }

  private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    long frameCount_ = 0;
    bool paused_ = false;
    bool scaledHeld_ = false;
};

}  // namespace fw
