/*
 * Checks which pointer source Input listens to: a queued synthetic press takes the pointer until
 * its release, and device events queued meanwhile do not reach the frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"

using fw::Input;
using Kind = fw::PointerEvent::Kind;

namespace {

std::vector<fw::Vector2> Positions(const Input& in) {
    std::vector<fw::Vector2> out;
    for (const auto& e : in.frameEvents()) out.push_back(e.position);
    return out;
}

}  // namespace

TEST(InputTest, ASyntheticPressOwnsThePointerUntilItsReleaseAndDeviceEventsAreDroppedMeanwhile) {
    Input in;
    in.QueueSyntheticPointer(Kind::Down, {10, 10});
    in.QueuePointer(Kind::Move, {500, 500});  // a hovering mouse
    in.QueueSyntheticPointer(Kind::Move, {10, 60});
    in.BeginFrame();
    EXPECT_TRUE(in.syntheticHeld());
    EXPECT_TRUE(in.GetMouseButton());
    EXPECT_TRUE(in.GetMouseButtonDown());
    // The two left are the synthetic Down and Move.
    ASSERT_EQ(Positions(in).size(), 2u);
    EXPECT_EQ(in.mousePosition().y, 60);

    in.QueuePointer(Kind::Down, {500, 500});  // a click while the keys hold the press
    in.QueuePointer(Kind::Up, {500, 500});
    in.BeginFrame();
    EXPECT_TRUE(in.frameEvents().empty());
    EXPECT_TRUE(in.GetMouseButton());

    in.QueueSyntheticPointer(Kind::Up, {10, 60});
    in.QueuePointer(Kind::Move, {300, 300});  // after the release the device has the pointer again
    in.BeginFrame();
    EXPECT_FALSE(in.syntheticHeld());
    EXPECT_FALSE(in.GetMouseButton());
    EXPECT_TRUE(in.GetMouseButtonUp());
    // Both the release and the later device move come through: ownership passes back in queue
    // order, not at the next BeginFrame, so that move sets the final x of 300.
    ASSERT_EQ(Positions(in).size(), 2u);
    EXPECT_EQ(in.mousePosition().x, 300);
}
