#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace fw;

namespace {

struct EaseCase {
    Ease ease;
    float atHalf;  // expected value at t = 0.5
    int shape;     // -1: below the straight ramp inside (0, 1), 0: on it, +1: above it
};

class EaseShapes : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseShapes, EndPointsMidpointShapeAndMonotonicity) {
    const EaseCase c = GetParam();
    SCOPED_TRACE(ToString(c.ease));
    EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-5f);
    float previous = 0;
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.0f;
        float v = EvaluateEase(c.ease, t);
        EXPECT_GE(v, previous) << "t=" << t;
        if (c.shape < 0) {
            EXPECT_LT(v, t) << "t=" << t;
        } else if (c.shape == 0) {
            EXPECT_FLOAT_EQ(v, t) << "t=" << t;
        } else {
            EXPECT_GT(v, t) << "t=" << t;
        }
        previous = v;
    }
    // Outside [0, 1] the progress is clamped, NaN reads as the start.
    EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.0f);
    EXPECT_EQ(EvaluateEase(c.ease, std::nanf("")), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseShapes,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f, 0},
                                           EaseCase{Ease::InSine, 1.0f - std::sqrt(0.5f), -1},
                                           EaseCase{Ease::OutSine, std::sqrt(0.5f), +1},
                                           EaseCase{Ease::Flash, 0.5f, 0},
                                           EaseCase{Ease::OutQuad, 0.75f, +1}));

TEST(Ease, DefaultIsQuadraticEaseOut) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Ease, FlashRampsBackAndForthPerFlash) {
    // Two flashes: up to the end at half time, back to the start at the end.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.25f, 2), 0.5f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, 2), 1.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.75f, 2), 0.5f, 1e-6f);
    EXPECT_EQ(EvaluateEase(Ease::Flash, 1.0f, 2), 0.0f);
    // Three flashes end at the end.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, 3), 0.5f, 1e-6f);
    EXPECT_EQ(EvaluateEase(Ease::Flash, 1.0f, 3), 1.0f);
    // Zero or negative counts behave as one flash.
    EXPECT_EQ(EvaluateEase(Ease::Flash, 0.3f, 0), 0.3f);
}

}  // namespace
