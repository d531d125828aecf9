#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/SolutionRunner.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class StickForTest : public PlayerFixture {};

}  // namespace

// The bot's stick vector for a world direction must make the real character face and walk that
// way; only then can it steer closed-loop toward a point.
TEST_F(StickForTest, TheStickForADirectionWalksTheCharacterThatWay) {
    StartGame();
    Settle();
    const fw::Vector3 directions[] = {{1, 0, 0}, {0, 0, 1},  {-1, 0, 0}, {0, 0, -1},
                                      {1, 0, 1}, {-3, 0, 1}, {2, 0, -5}, {-1, 0, -1}};
    for (const fw::Vector3& d : directions) {
        const fw::Vector3 want = d.normalized();
        const fw::Vector2 stick = SolutionRunner::StickFor(d);
        EXPECT_NEAR(stick.magnitude(), 1, 1e-5f);
        Drag(stick);
        const fw::Vector3 from = T().position();
        Frames(15);
        const fw::Vector3 f = T().forward();
        EXPECT_NEAR(f.x, want.x, 1e-3f) << d.x << "," << d.z;
        EXPECT_NEAR(f.z, want.z, 1e-3f) << d.x << "," << d.z;
        fw::Vector3 moved = T().position() - from;
        moved.y = 0;
        ASSERT_GT(moved.magnitude(), 0.5f);
        EXPECT_GT(fw::Vector3::Dot(moved.normalized(), want), 0.99f) << d.x << "," << d.z;
        // Back to the middle of the floor for the next direction.
        T().SetPosition({0, T().position().y, 0});
    }
}
