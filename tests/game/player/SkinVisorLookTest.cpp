// Skin 2 seen from the front and above, as the shop's preview and a character walking toward the
// camera show it: the cap's brim over the face is red, and nothing white reaches out in front of
// the cap (a flat white visor read as a white rectangle beside the head).
#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/platform/Window.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "tests/engine/render/NeedsGl.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class SkinVisorLookTest : public PlayerFixture {};

bool Red(fw::Bitmap::Pixel p) {
    return p.r > 120 && p.r > p.g + 60 && p.r > p.b + 60;
}
bool White(fw::Bitmap::Pixel p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

TEST_F(SkinVisorLookTest, SkinTwosBrimIsRedAndNothingWhiteStandsOutOfTheCap) {
    FW_SKIP_WITHOUT_GL();
    fw::Window::KeepDriverLoaded(true);
    LocalSave::SetInt(SaveKey::UseItemID, 2);
    StartGame();
    Settle();
    fw::Transform* skin = T().Find("Skin_02");
    ASSERT_TRUE(skin && skin->gameObject()->activeSelf());
    fw::Transform* cap = skin->Find("Cap");
    ASSERT_TRUE(cap);

    // A close camera 3 units in front of the head and 2 above it, looking down at the cap.
    const fw::Vector3 fwd = T().forward();
    const fw::Vector3 head = cap->position();
    fw::Transform* eye = camera->transform();
    eye->SetPosition(head + fwd * 3 + fw::Vector3{0, 2, 0});
    eye->LookAt(head);
    camera->SetOrthographicSize(0.6f);
    CameraMgr::Instance().isPlayer3D = false;  // the follow would take it back to the level's view
    Frames(1);

    constexpr int kW = 400, kH = 400;
    const fw::Bitmap img = Shoot("skin2_visor.png", kW, kH);
    ASSERT_TRUE(img.valid());
    auto at = [&](const fw::Vector3& world) {
        const fw::Vector3 s = camera->WorldToScreenPoint(world);
        return img.At(int(s.x), kH - 1 - int(s.y));
    };

    // The brim's top face where it reaches beyond the cap's front (the cap's half depth is 0.36
    // world units; the brim, centred on the cap's front, reaches 0.18 further).
    const fw::Vector3 right = T().right();
    const fw::Vector3 brimTop = head + fw::Vector3{0, -0.02f + 0.025f, 0};
    int red = 0, white = 0, samples = 0;
    for (float ahead = 0.40f; ahead <= 0.50f; ahead += 0.02f)
        for (float side = -0.08f; side <= 0.081f; side += 0.04f) {
            const fw::Bitmap::Pixel p = at(brimTop + fwd * ahead + right * side);
            red += Red(p);
            white += White(p);
            ++samples;
        }
    EXPECT_GE(red, samples * 9 / 10) << red << " of " << samples << " brim samples are red";
    EXPECT_EQ(white, 0) << white << " brim samples are white";

    // In front of the cap, on either side of the brim and beyond its tip, the face and the floor
    // show: no white surface stands out of the cap there.
    int whiteAround = 0, around = 0;
    for (float ahead = 0.40f; ahead <= 0.58f; ahead += 0.02f)
        for (float side : {-0.24f, -0.22f, 0.22f, 0.24f}) {
            whiteAround += White(at(brimTop + fwd * ahead + right * side));
            ++around;
        }
    for (float side = -0.24f; side <= 0.241f; side += 0.04f) {
        whiteAround += White(at(brimTop + fwd * 0.60f + right * side));
        ++around;
    }
    EXPECT_EQ(whiteAround, 0) << whiteAround << " of " << around << " points around the brim are white";
}

}  // namespace
