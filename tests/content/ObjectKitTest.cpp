// The kit pieces of buttons, fences, animals, coins, the gift, water and the collect effect keep
// the content contract their views rely on: tags, child names, animator states; every coloured
// piece says its colour by name and carries the colour's shape for colour-blind players.
#include <gtest/gtest.h>
#include <algorithm>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/boot/GameBoot.h"
#include "game/frame/Singleton.h"
#include "game/objects/AnimalView.h"
#include "game/objects/ButtonView.h"
#include "game/objects/CoinView.h"
#include "game/objects/FenceView.h"
#include "game/objects/GiftView.h"
#include "game/objects/RotateProxy.h"
#include "game/objects/WaterProxy.h"

namespace {

class ObjectKitTest : public ::testing::Test {
  protected:
    ObjectKitTest() {
        engine.SetPrefs(fw::SqlitePrefs::InMemory());
        GameBoot::RegisterComponents();
    }
    ~ObjectKitTest() override {
        engine.scene().DestroyAll();
        SingletonRegistry::DestroyAll();
    }
    fw::SceneObject* Make(const std::string& piece) {
        return engine.resources().InstantiateNode({{"prefab", "Prefab/" + piece}}, engine.scene(), nullptr,
                                                  "ObjectKitTest");
    }
    /// Plays every state on `a` and expects each to be there.
    static void ExpectStates(fw::Animator* a, std::initializer_list<const char*> states) {
        ASSERT_NE(a, nullptr);
        for (const char* s : states) {
            a->Play(s, 0, 0);
            EXPECT_EQ(a->GetCurrentStateName(0), s);
        }
    }

    fw::Engine engine{FLATWALK_CONTENT_DIR};
    fw::LogCapture log;
};

struct Colour {
    const char* letter;
    ColorType type;
    const char* shape;  // the child of "mark" that draws it
};
const Colour kColours[] = {
    {"R", ColorType::Red, "circle"}, {"C", ColorType::Cyan, "bar0"}, {"Y", ColorType::Yellow, "square"}};

TEST_F(ObjectKitTest, ButtonsAndFencesCarryTheirPartsColourAndShape) {
    for (const Colour& c : kColours) {
        SCOPED_TRACE(c.letter);
        fw::SceneObject* b = Make(std::string("Kit/Button") + c.letter);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->tag(), "Button");
        auto button = std::make_shared<ButtonView>(b);
        button->SetData();
        EXPECT_EQ(button->colorType, c.type);
        EXPECT_FALSE(button->isDown());
        ExpectStates(button->animator.Get(), {"btnPress", "btnUp"});
        EXPECT_NE(b->transform()->Find(std::string("mark/") + c.shape), nullptr);
        if (c.type == ColorType::Cyan) {  // the triangle is three bars
            EXPECT_NE(b->transform()->Find("mark/bar2"), nullptr);
        }

        fw::SceneObject* f = Make(std::string("Kit/Fence") + c.letter);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->tag(), "Fence");
        auto fence = std::make_shared<FenceView>(f);
        fence->SetData();
        EXPECT_EQ(fence->colorType, c.type);
        ASSERT_TRUE(fence->collider);
        EXPECT_FALSE(fence->collider->isTrigger());
        EXPECT_TRUE(fence->blocking());
        ExpectStates(fence->animator.Get(), {"fenceActivate", "fenceActivating", "fenceClosing"});
        EXPECT_NE(f->transform()->Find(std::string("fence/sign/mark/") + c.shape), nullptr);
    }
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
}

TEST_F(ObjectKitTest, HazardsAndPickupsCarryTheirParts) {
    fw::SceneObject* a = Make("Kit/Animal");
    EXPECT_EQ(a->tag(), "Animal");
    auto animal = std::make_shared<AnimalView>(a);
    ExpectStates(animal->animator.Get(), {"Attack"});
    // A solid body the character cannot walk through, inside a larger trigger on the animal's own
    // object: the touch that kills comes before the body stops the character.
    auto* reach = a->GetComponent<fw::BoxCollider>();
    ASSERT_NE(reach, nullptr);
    EXPECT_TRUE(reach->isTrigger());
    EXPECT_TRUE(animal->trigger);
    // The body is an upright capsule on the animal's own vertical axis, so the attack's turn never
    // sweeps it into the character it has just caught.
    auto* body = a->transform()->Find("Solid")->gameObject()->GetComponent<fw::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isTrigger());
    EXPECT_EQ(body->direction(), 1);
    EXPECT_FLOAT_EQ(body->center().x, 0);
    EXPECT_FLOAT_EQ(body->center().z, 0);
    const fw::Vector3 reachLo = reach->center() - reach->size() * 0.5f,
                      reachHi = reach->center() + reach->size() * 0.5f;
    const float halfHeight = std::max(body->height(), 2 * body->radius()) * 0.5f;
    const fw::Vector3 bodyHalf{body->radius(), halfHeight, body->radius()};
    const fw::Vector3 bodyLo = body->center() - bodyHalf, bodyHi = body->center() + bodyHalf;
    EXPECT_TRUE(reachLo.x < bodyLo.x && reachLo.z < bodyLo.z && reachHi.x > bodyHi.x &&
                reachHi.y > bodyHi.y && reachHi.z > bodyHi.z)
        << "the trigger must enclose the solid body (but for its floor)";

    fw::SceneObject* c = Make("Kit/Coin");
    EXPECT_EQ(c->tag(), "Coin");
    auto coin = std::make_shared<CoinView>(c);
    EXPECT_TRUE(coin->animator);
    EXPECT_TRUE(coin->trigger);

    fw::SceneObject* g = Make("Kit/Gift");
    EXPECT_EQ(g->tag(), "Gift");
    auto gift = std::make_shared<GiftView>(g);
    EXPECT_TRUE(gift->trigger);
    EXPECT_NE(g->GetComponentInChildren<RotateProxy>(), nullptr);

    fw::SceneObject* w = Make("Kit/Water");
    EXPECT_NE(w->GetComponent<WaterProxy>(), nullptr);
    bool solid = false;
    for (fw::Collider* col : w->GetComponents<fw::Collider>()) solid |= !col->isTrigger();
    EXPECT_TRUE(solid) << "water reacts to solid collisions only";

    fw::SceneObject* fx = Make("Particle/fx_coinCollect");
    ASSERT_NE(fx, nullptr);
    EXPECT_NE(fx->GetComponentInChildren<fw::ParticleSystem>(), nullptr);
    EXPECT_NE(Make("Kit/Windmill")->GetComponentInChildren<RotateProxy>(), nullptr);
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
}

}  // namespace
