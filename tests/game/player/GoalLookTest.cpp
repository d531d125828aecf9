// The goal pieces as the level camera shows them, drawn offscreen: the key keeps a readable
// outline at every moment of its spin and is not the character's or the coins' yellow, the exit
// door shows its key sign only while it waits, a coin reads as a round coin with a rim, and every
// side of the stairs that blocks the character is covered by a drawn board. A piece's pixels are
// found as the pixels that change when only that piece's renderers are turned off.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/NeedsGl.h"
#include "tests/game/player/ItemLevelFixture.h"

namespace {

constexpr int kW = 750, kH = 1334;
constexpr fw::Vector3 kKeyHere{-1, 0, 1};
constexpr fw::Vector3 kCoinAt{2, 0, 0};
constexpr fw::Vector3 kExitAt{1, 0, 5};
constexpr fw::Vector3 kStairsAt{-3, 0, -4};     // turned 0: its left side faces the camera
constexpr fw::Vector3 kStairsBackAt{4, 0, -2};  // turned 180: its right side faces the camera

struct Pix {
    int x, y;
};

bool Differs(fw::Bitmap::Pixel a, fw::Bitmap::Pixel b) {
    constexpr int kTolerance = 24;  // per channel: edge smoothing, not a surface
    return std::abs(a.r - b.r) > kTolerance || std::abs(a.g - b.g) > kTolerance ||
           std::abs(a.b - b.b) > kTolerance;
}

std::vector<Pix> Changed(const fw::Bitmap& a, const fw::Bitmap& b) {
    std::vector<Pix> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (Differs(a.At(x, y), b.At(x, y))) out.push_back({x, y});
    return out;
}

/// Hue in degrees [0, 360) of an rgb triple in [0, 1]; -1 for a grey.
float Hue(float r, float g, float b) {
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    if (d < 0.08f) return -1;
    float h = mx == r ? std::fmod((g - b) / d, 6.0f) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}
float Hue(fw::Bitmap::Pixel p) {
    return Hue(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f);
}
float HueGap(float a, float b) {
    const float d = std::abs(a - b);
    return std::min(d, 360 - d);
}

/// Mean colour of `pixels` in `img`, channels 0..255.
fw::Vector3 Mean(const fw::Bitmap& img, const std::vector<Pix>& pixels) {
    fw::Vector3 s{0, 0, 0};
    for (const Pix& p : pixels) {
        const auto c = img.At(p.x, p.y);
        s = s + fw::Vector3{float(c.r), float(c.g), float(c.b)};
    }
    return pixels.empty() ? s : s * (1.0f / float(pixels.size()));
}

void ShowRenderers(fw::SceneObject* o, bool on) {
    for (auto* r : o->GetComponentsInChildren<fw::MeshRenderer>(true)) r->SetEnabled(on);
}

class GoalLookTest : public ItemLevelFixture {
  protected:
    void SetUp() override {
        FW_SKIP_WITHOUT_GL();
        fw::Window::KeepDriverLoaded(true);
        StartWith({Piece("Key", "Key", kKeyHere), Piece("Coin", "Coin", kCoinAt),
                   Piece("DoorEnd", "DoorEnd", kExitAt, 180), Piece("Stairs", "Stairs", kStairsAt),
                   Piece("Stairs", "StairsBack", kStairsBackAt, 180)});
        // The camera stays where it followed the character to; the character steps out of view.
        CameraMgr::Instance().isPlayer3D = false;
        Place({-12, 0, -12});
        Frames(2);
        // Sparkles move between pictures; they are not the key's outline.
        if (fw::Transform* s = Item("Key/sparkle")) s->gameObject()->SetActive(false);
    }

    fw::Transform* Item(const std::string& path) { return level->transform()->Find("Item_90/" + path); }

    /// The pixels of `piece`: where the picture changes when its renderers are off.
    std::vector<Pix> PiecePixels(fw::SceneObject* piece, const std::string& stem,
                                 fw::Bitmap* shown = nullptr) {
        const fw::Bitmap with = Shoot(stem + ".png", kW, kH);
        ShowRenderers(piece, false);
        const fw::Bitmap without = Shoot(stem + "_hidden.png", kW, kH);
        ShowRenderers(piece, true);
        if (!with.valid() || !without.valid()) return {};
        if (shown) *shown = with;
        return Changed(with, without);
    }
};

TEST_F(GoalLookTest, TheKeyKeepsItsOutlineThroughTheSpinAndIsNoYellow) {
    fw::Transform* model = Item("Key/model");
    ASSERT_NE(model, nullptr);
    auto* spin = model->gameObject()->GetComponent<fw::Animator>();
    ASSERT_NE(spin, nullptr);
    // The yellows the key must not be mistaken for: the default character's head, a coin's face and rim.
    std::vector<float> yellows;
    for (auto* r : P().Tran.get()->gameObject()->GetComponentsInChildren<fw::MeshRenderer>())
        if (r->enabled() && r->gameObject()->name() == "Head")
            yellows.push_back(Hue(r->color.r, r->color.g, r->color.b));
    for (auto* r : Item("Coin")->gameObject()->GetComponentsInChildren<fw::MeshRenderer>(true))
        yellows.push_back(Hue(r->color.r, r->color.g, r->color.b));
    ASSERT_GE(yellows.size(), 2u);

    constexpr int kSteps = 12;
    std::vector<size_t> counts;
    for (int i = 0; i < kSteps; ++i) {
        SCOPED_TRACE("spin step " + std::to_string(i));
        spin->Play("keySpin", 0, float(i) / kSteps);
        fw::Bitmap img;
        const std::vector<Pix> key = PiecePixels(model->gameObject(), "key_spin_" + std::to_string(i), &img);
        counts.push_back(key.size());
        int yellowish = 0;
        for (const Pix& p : key) {
            const float h = Hue(img.At(p.x, p.y));
            for (float y : yellows)
                if (h >= 0 && HueGap(h, y) < 30) {
                    ++yellowish;
                    break;
                }
        }
        EXPECT_LT(yellowish, int(key.size() / 10))
            << yellowish << " of " << key.size() << " key pixels are yellow";
    }
    const size_t most = *std::max_element(counts.begin(), counts.end());
    ASSERT_GT(most, 400u) << "the key is in the picture";
    // An edge-on moment loses a good part of the outline (an upright key keeps under 60 %).
    for (int i = 0; i < kSteps; ++i)
        EXPECT_GE(counts[i] * 4, most * 3)
            << "spin step " << i << ": " << counts[i] << " pixels, at best " << most;
}

TEST_F(GoalLookTest, TheExitDoorShowsItsKeySignOnlyWhileItWaits) {
    ASSERT_NE(Level().EndDoor, nullptr);
    fw::SceneObject* sign = Level().EndDoor->sign.Get();
    ASSERT_NE(sign, nullptr) << "the exit door has a key sign";
    const fw::Bitmap waiting = Shoot("door_waiting.png", kW, kH);
    sign->SetActive(false);
    const fw::Bitmap bare = Shoot("door_bare.png", kW, kH);
    sign->SetActive(true);
    ASSERT_TRUE(waiting.valid() && bare.valid());
    const std::vector<Pix> signPixels = Changed(waiting, bare);
    ASSERT_GT(signPixels.size(), 300u) << "the key sign is drawn while the door waits";

    // Counts the sign's pixels that still show the sign in `img`.
    auto stillSign = [&](const fw::Bitmap& img) {
        int n = 0;
        for (const Pix& p : signPixels) n += Differs(img.At(p.x, p.y), bare.At(p.x, p.y));
        return n;
    };
    Level().EndDoor->OpenDoor();
    const fw::Bitmap opened = Shoot("door_opened.png", kW, kH);
    ASSERT_TRUE(opened.valid());
    EXPECT_LT(stillSign(opened), int(signPixels.size() / 20)) << "the sign is gone once the door opened";
    Level().EndDoor->SetData();
    const fw::Bitmap closed = Shoot("door_closed_again.png", kW, kH);
    ASSERT_TRUE(closed.valid());
    EXPECT_GT(stillSign(closed), int(signPixels.size() * 3 / 4)) << "a closed door waits for the key again";
}

TEST_F(GoalLookTest, ACoinIsRoundWithARimAndUnlikeTheKey) {
    fw::Transform* coin = Item("Coin/coin");
    fw::Transform* key = Item("Key/model");
    ASSERT_TRUE(coin && key);
    auto* spin = coin->gameObject()->GetComponent<fw::Animator>();
    ASSERT_NE(spin, nullptr);
    fw::Bitmap img;
    const std::vector<Pix> keyPixels = PiecePixels(key->gameObject(), "coin_key", &img);
    ASSERT_FALSE(keyPixels.empty());
    const fw::Vector3 keyMean = Mean(img, keyPixels);
    const float keyHue = Hue(keyMean.x / 255, keyMean.y / 255, keyMean.z / 255);

    constexpr int kSteps = 8;
    for (int i = 0; i < kSteps; ++i) {
        SCOPED_TRACE("spin step " + std::to_string(i));
        spin->Play("coinIdle", 0, float(i) / kSteps);
        const std::vector<Pix> px = PiecePixels(coin->gameObject(), "coin_" + std::to_string(i), &img);
        ASSERT_GT(px.size(), 150u) << "the coin is in the picture";
        int x0 = kW, x1 = 0, y0 = kH, y1 = 0;
        for (const Pix& p : px) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        const float w = float(x1 - x0 + 1), h = float(y1 - y0 + 1);
        EXPECT_GE(std::min(w, h) / std::max(w, h), 0.5f) << "the coin's outline is " << w << " x " << h;
        const fw::Vector3 m = Mean(img, px);
        EXPECT_GT(HueGap(Hue(m.x / 255, m.y / 255, m.z / 255), keyHue), 60) << "the coin is unlike the key";
    }

    // Face on (the spin's start): the face and the rim around it are told apart by colour.
    spin->Play("coinIdle", 0, 0);
    fw::SceneObject* face = coin->Find("face") ? coin->Find("face")->gameObject() : nullptr;
    ASSERT_NE(face, nullptr) << "the coin has a face";
    const std::vector<Pix> all = PiecePixels(coin->gameObject(), "coin_face_on", &img);
    const std::vector<Pix> facePx = PiecePixels(face, "coin_face_only");
    std::vector<Pix> rimPx;
    std::vector<bool> isFace(size_t(kW) * kH, false);
    for (const Pix& p : facePx) isFace[size_t(p.y) * kW + p.x] = true;
    for (const Pix& p : all)
        if (!isFace[size_t(p.y) * kW + p.x]) rimPx.push_back(p);
    ASSERT_GT(facePx.size(), 50u);
    ASSERT_GT(rimPx.size(), 30u) << "a rim shows round the face";
    const fw::Vector3 d = Mean(img, facePx) - Mean(img, rimPx);
    EXPECT_GT(std::abs(d.x) + std::abs(d.y) + std::abs(d.z), 60)
        << "the rim's colour differs from the face's";
}

TEST_F(GoalLookTest, EverySideOfTheStairsThatBlocksIsABoard) {
    const fw::Vector3 toCamera =
        camera->transform()->position() - camera->transform()->TransformPoint({0, 0, 1});
    int sides = 0;
    for (const char* name : {"Stairs", "StairsBack"}) {
        SCOPED_TRACE(name);
        fw::Transform* stairs = Item(name);
        ASSERT_NE(stairs, nullptr);
        fw::Transform* boards = stairs->Find("Stringers");
        ASSERT_NE(boards, nullptr) << "the stairs have side boards";
        const fw::Bitmap with = Shoot(std::string("stairs_") + name + ".png", kW, kH);
        ShowRenderers(boards->gameObject(), false);
        const fw::Bitmap without = Shoot(std::string("stairs_") + name + "_noboards.png", kW, kH);
        ShowRenderers(boards->gameObject(), true);
        ASSERT_TRUE(with.valid() && without.valid());
        // The side faces (local +-x) of each solid box of the piece that face the camera: the
        // character walking at the stairs from the side meets them.
        for (auto* box : stairs->gameObject()->GetComponentsInChildren<fw::BoxCollider>(true)) {
            if (box->isTrigger()) continue;
            fw::Transform* t = box->gameObject()->transform();
            for (float side : {-1.0f, 1.0f}) {
                const fw::Vector3 normal = t->TransformDirection({side, 0, 0});
                if (fw::Vector3::Dot(normal, toCamera) <= 0) continue;
                ++sides;
                for (float along : {-0.35f, 0.0f, 0.35f}) {
                    const fw::Vector3 local =
                        box->center() + fw::Vector3{side * box->size().x / 2, 0, along * box->size().z};
                    const fw::Vector3 s = camera->WorldToScreenPoint(t->TransformPoint(local));
                    const int x = int(s.x), y = kH - 1 - int(s.y);
                    EXPECT_TRUE(Differs(with.At(x, y), without.At(x, y)))
                        << box->gameObject()->name() << " side " << side << " at " << along
                        << " of its length is not drawn as a board (pixel " << x << ", " << y << ")";
                }
            }
        }
    }
    EXPECT_GE(sides, 2) << "both sides of the stairs were seen";
}

}  // namespace
