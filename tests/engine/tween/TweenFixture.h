#pragma once
// Shared fixture of the tween tests: an engine with its tween manager and a frame stepper.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace fw::test {

class TweenFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Runs `n` frames of `dt` real seconds.
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }

    Engine engine;
    TweenManager& tweens = engine.Service<TweenManager>();
    Scene& scene = engine.scene();
};

}  // namespace fw::test
