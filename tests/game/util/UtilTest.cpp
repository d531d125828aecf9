/*
 * Checks the Util helpers that find or add components, manage event listeners and set single parts
 * of a transform or UI element. Each test builds a small object tree in the engine's scene, calls
 * the helpers and reads the result back from the objects themselves. Null arguments are passed on
 * purpose: lookups must return null and setters must do nothing.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/Singleton.h"
#include "game/util/Util.h"

namespace {

class UtilTest : public ::testing::Test {
  protected:
    // Releases the singletons before the `engine` member is destroyed.
    ~UtilTest() override { SingletonRegistry::DestroyAll(); }
    // Without a parent the object is created at the top level of the scene.
    fw::SceneObject* Make(const char* name, fw::SceneObject* parent = nullptr) {
        return engine.scene().CreateObject(name, parent ? parent->transform() : nullptr);
    }
    fw::Engine engine;
};

}  // namespace

TEST_F(UtilTest, ChildControlsAreFoundByDirectNameOrPathOnly) {
    fw::SceneObject* root = Make("root");
    fw::SceneObject* canvas = Make("Canvas", root);
    fw::Image* fill = Make("fill", canvas)->AddComponent<fw::Image>();
    EXPECT_EQ(Util::GetChildControl<fw::Image>(root, "Canvas/fill"), fill);
    EXPECT_EQ(Util::GetChildControl<fw::Image>(root, "fill"), nullptr);  // a grandchild's name alone
    // The path is right but the object has no Text, so a failed component lookup also ends in
    // null.
    EXPECT_EQ(Util::GetChildControl<fw::Text>(root, "Canvas/fill"), nullptr);
    EXPECT_EQ(Util::GetChildControl<fw::Image>(nullptr, "Canvas/fill"), nullptr);

    fw::Text* t = canvas->AddComponent<fw::Text>();
    // An existing component is returned as it is; the count below proves that no second one was
    // added.
    EXPECT_EQ(Util::AddMissingComponent<fw::Text>(canvas), t);
    EXPECT_EQ(canvas->GetComponents<fw::Text>().size(), 1u);
    // Given a component, the helper works on the object that owns it. The cast states the argument
    // type, which a bare nullptr further down could not do.
    fw::Image* added = Util::AddMissingComponent<fw::Image>(static_cast<fw::Component*>(t));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, canvas->GetComponent<fw::Image>());
    EXPECT_EQ(Util::AddMissingComponent<fw::Image>(static_cast<fw::Component*>(nullptr)), nullptr);
}

TEST_F(UtilTest, ListenersOfOneEventTypeShareOneEntry) {
    auto* trigger = Make("touch")->AddComponent<fw::EventTrigger>();
    int calls = 0;
    // The callbacks are kept as named objects because RemoveListener needs the same one that was
    // added; a lambda alone cannot be compared.
    fw::EventTrigger::Callback down1([&](const fw::PointerEventData&) { ++calls; });
    fw::EventTrigger::Callback down2([&](const fw::PointerEventData&) { calls += 10; });
    Util::AddListener(trigger, fw::EventTriggerType::PointerDown, down1);
    Util::AddListener(trigger, fw::EventTriggerType::PointerDown, down2);
    Util::AddListener(trigger, fw::EventTriggerType::PointerUp, down1);
    // Three additions make two entries, since both PointerDown callbacks share one.
    EXPECT_EQ(trigger->triggers().size(), 2u);
    EXPECT_EQ(trigger->ListenerCount(fw::EventTriggerType::PointerDown), 2);
    // Removal applies to the given event type only: `down1` leaves PointerDown but stays
    // registered for PointerUp.
    Util::RemoveListener(trigger, fw::EventTriggerType::PointerDown, down1);
    EXPECT_EQ(trigger->ListenerCount(fw::EventTriggerType::PointerDown), 1);
    EXPECT_EQ(trigger->ListenerCount(fw::EventTriggerType::PointerUp), 1);
    Util::AddListener(nullptr, fw::EventTriggerType::PointerDown, down1);  // nothing happens
}

TEST_F(UtilTest, SettersReplaceOnePartAndSkipMissingElements) {
    fw::SceneObject* o = Make("o");
    o->transform()->SetLocalPosition({1, 2, 3});
    // Only y changes: (1, 2, 3) becomes (1, 7, 3).
    Util::SetPosY(o->transform(), 7);
    EXPECT_EQ(o->transform()->localPosition(), (fw::Vector3{1, 7, 3}));
    Util::SetRotY(o, 90);
    EXPECT_NEAR(o->transform()->localEulerAngles().y, 90, 1e-3);
    Util::SetScale(o->transform(), 2);
    EXPECT_EQ(o->transform()->localScale(), (fw::Vector3{2, 2, 2}));

    auto* text = o->AddComponent<fw::Text>();
    // The float is written in its short form, not padded as 0.100000.
    Util::SetText(text, 0.1f);
    EXPECT_EQ(text->text(), "0.1");
    Util::SetText(text, std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{3},
                                                    std::chrono::day{7}});
    // Month and day carry no leading zeros.
    EXPECT_EQ(text->text(), "2024-3-7");
    Util::SetRGB(text, {1, 0, 0, 1});
    // Runs after SetRGB so that the check below shows the red surviving a change of alpha.
    Util::SetAlpha(text, 0.25f);
    EXPECT_EQ(text->color(), (fw::Color{1, 0, 0, 0.25f}));
    // The null calls pass if they return without touching anything.
    Util::SetText(static_cast<fw::Text*>(nullptr), 3.0f);
    Util::SetAlpha(nullptr, 1);
    Util::SetPosX(nullptr, 1);
}
