// The pick-up progress as a player sees it, drawn offscreen: a round ring over the character's
// head whose filled part is green and whose corners (where a square would reach) show the level
// behind it, with no white square over it.

#include "engine/camera/Camera.h"
#include "engine/platform/Window.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/NeedsGl.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class ProgressRingLookTest : public PlayerFixture {};

int Green(fw::Bitmap::Pixel p) {
    return int(p.g) - std::max(int(p.r), int(p.b));
}
bool White(fw::Bitmap::Pixel p) {
    return p.r > 235 && p.g > 235 && p.b > 235;
}

TEST_F(ProgressRingLookTest, TheRingIsRoundFillsGreenAndHasNoWhiteSquare) {
    FW_SKIP_WITHOUT_GL();
    // The GL driver stays loaded until the process ends, so LeakSanitizer sees only our memory.
    fw::Window::KeepDriverLoaded(true);
    StartGame();
    Settle();
    // Half filled, as 0.5 s into a pick-up; turned to the camera as the pick-up turns it.
    P().canvasTran.SetActive(true);
    P().imgFill->SetFillAmount(0.5f);
    fw::Transform* canvas = P().canvasTran.get();
    canvas->SetRotation(camera->transform()->rotation());
    Frames(1);
    constexpr int kW = 750, kH = 1334;
    const fw::Bitmap img = Shoot("progress_ring.png", kW, kH);
    ASSERT_TRUE(img.valid());

    // The ring's centre and radius on screen: 120 canvas units at 0.01 world units each.
    const fw::Vector3 c = camera->WorldToScreenPoint(canvas->position());
    const fw::Vector3 edge = camera->WorldToScreenPoint(canvas->position() + canvas->right() * 0.6f);
    const float r = std::abs(edge.x - c.x);
    ASSERT_GT(r, 8) << "the ring is big enough to read";
    auto at = [&](float dx, float dy) { return img.At(int(c.x + dx), kH - 1 - int(c.y + dy)); };

    // Filled half (clockwise from the top): the band on the right is green, on the left is not.
    const float band = r * 0.8f;
    EXPECT_GT(Green(at(band, 0)), 60) << "the right of the ring is filled";
    EXPECT_LT(Green(at(-band, 0)), 30) << "the left is still empty";
    // The corners of the ring's square show the level, not the ring's backing or fill.
    const fw::Bitmap::Pixel corners[] = {at(r * 0.92f, r * 0.92f), at(-r * 0.92f, r * 0.92f),
                                         at(r * 0.92f, -r * 0.92f), at(-r * 0.92f, -r * 0.92f)};
    const fw::Bitmap::Pixel outside = at(r * 1.6f, r * 1.6f);
    for (const auto& p : corners) {
        EXPECT_LT(Green(p), 30);
        EXPECT_NEAR(int(p.r) + p.g + p.b, int(outside.r) + outside.g + outside.b, 90)
            << "a corner looks like the level";
    }
    // No white square anywhere on the ring.
    int white = 0;
    for (float dy = -r; dy <= r; dy += 1)
        for (float dx = -r; dx <= r; dx += 1) white += White(at(dx, dy));
    EXPECT_LT(white, int(r * r * 0.15f)) << white << " white pixels over the ring";
}

}  // namespace
