#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestUtil.h"

using namespace fw;
using uitest::AddImage;
using uitest::MakeRect;
using uitest::MakeRoot;

namespace {

class EventSystemTest : public ::testing::Test {
  protected:
    void SetUp() override { root = MakeRoot(engine, {"Low", "High"}); }
    Transform* low() { return root.canvases[0]->transform(); }
    Transform* high() { return root.canvases[1]->transform(); }
    /// A raycast-target image centred on the screen centre plus `pos` (canvas units = pixels here).
    SceneObject* Box(const char* name, Transform* parent, Vector2 pos = {}, Vector2 size = {100, 100}) {
        SceneObject* o = MakeRect(engine, name, parent, pos, size);
        AddImage(o);
        return o;
    }
    void Tap(Vector2 p) {
        engine.input().QueuePointer(PointerEvent::Kind::Down, p);
        engine.Frame(1 / 60.f);
        engine.input().QueuePointer(PointerEvent::Kind::Up, p);
        engine.Frame(1 / 60.f);
    }
    std::string HitName(Vector2 p) {
        SceneObject* o = UISystem::Current().Raycast(p);
        return o ? o->name() : "";
    }
    /// An event trigger on `o` that records every event kind it gets as "name:Kind".
    EventTrigger* Record(SceneObject* o) {
        auto* t = o->AddComponent<EventTrigger>();
        for (auto type :
             {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick,
              EventTriggerType::Drag, EventTriggerType::PointerEnter})
            t->AddListener(type, [this, o, type](const PointerEventData&) {
                log.push_back(o->name() + ":" + ToString(type));
            });
        return t;
    }

    Engine engine{""};
    uitest::Root root;
    std::vector<std::string> log;
    const Vector2 centre{375, 667};
};

}  // namespace

TEST_F(EventSystemTest, TopmostTargetWinsBySiblingThenChildThenCanvasOrder) {
    SceneObject* a = Box("a", low());                  // x 325..425
    SceneObject* b = Box("b", low(), {20, 0});         // x 345..445
    EXPECT_EQ(HitName(centre + Vector2{30, 0}), "b");  // the later sibling is drawn over the earlier
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(HitName(centre + Vector2{30, 0}), "a");
    Box("child", a->transform(), {0, 0}, {20, 20});
    EXPECT_EQ(HitName(centre), "child");  // a child is drawn over its parent
    EXPECT_EQ(HitName(centre + Vector2{60, 0}), "b");
    // The canvas with the higher sorting order wins although it comes first in the hierarchy.
    root.canvases[1]->transform()->SetAsFirstSibling();
    Box("top", high(), {0, 0}, {10, 10});
    EXPECT_EQ(HitName(centre), "top");
    // What lets the pointer through: a graphic that is no raycast target, a canvas group that does
    // not block, an inactive object, an element scaled to nothing.
    SceneObject* glass = Box("glass", high(), {0, 0}, {400, 400});
    glass->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(HitName(centre), "top");
    high()->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(HitName(centre), "child");
    a->SetActive(false);
    EXPECT_EQ(HitName(centre), "b");
    b->transform()->SetLocalScale({0, 1, 1});
    EXPECT_EQ(HitName(centre), "");
    EXPECT_EQ(HitName({1, 1}), "");
}

TEST_F(EventSystemTest, ChildWithinLastSiblingWinsAndTextsBubbleToTheirButton) {
    SceneObject* btn = Box("btn", low());
    SceneObject* label = MakeRect(engine, "label", btn->transform(), {}, {80, 30});
    label->AddComponent<Text>()->SetText("OK");
    int clicks = 0;
    btn->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    EXPECT_EQ(HitName(centre), "label");
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    // A press that starts outside every target reaches nothing, also when released on the button.
    engine.input().QueuePointer(PointerEvent::Kind::Down, {5, 5});
    engine.Frame(1 / 60.f);
    engine.input().QueuePointer(PointerEvent::Kind::Up, centre);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(btn->GetComponent<Button>()->isPressed());
    // A disabled button swallows the press and does not click.
    btn->GetComponent<Button>()->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragGoesToThePressedTriggerWhileHeldAndMoved) {
    SceneObject* pad = Box("pad", low(), {}, {200, 200});
    std::vector<Vector2> drags;
    EventTrigger* trigger = Record(pad);
    trigger->AddListener(EventTriggerType::Drag,
                         [&](const PointerEventData& d) { drags.push_back(d.delta); });
    EXPECT_EQ(trigger->triggers().size(), 5u);  // the second Drag listener joined the Drag entry
    EXPECT_EQ(trigger->ListenerCount(EventTriggerType::Drag), 2);
    auto q = [&](PointerEvent::Kind k, Vector2 p) { engine.input().QueuePointer(k, p); };
    q(PointerEvent::Kind::Down, centre);
    q(PointerEvent::Kind::Move, centre);  // no movement: no drag
    engine.Frame(1 / 60.f);
    q(PointerEvent::Kind::Move, centre + Vector2{30, 0});
    q(PointerEvent::Kind::Move, centre + Vector2{300, 0});  // off the pad: still dragged
    engine.Frame(1 / 60.f);
    q(PointerEvent::Kind::Up, centre + Vector2{300, 0});
    q(PointerEvent::Kind::Move, centre);  // not held any more: no drag
    engine.Frame(1 / 60.f);
    std::vector<std::string> want{"pad:PointerEnter", "pad:PointerDown", "pad:Drag",
                                  "pad:Drag",         "pad:PointerUp",   "pad:PointerEnter"};
    EXPECT_EQ(log, want);  // released off the pad: no click
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_FLOAT_EQ(drags[0].x, 30);
    EXPECT_FLOAT_EQ(drags[1].x, 270);
    EXPECT_FLOAT_EQ(UISystem::Current().pointer().pressPosition.x, centre.x);
}

// Listeners close their own window, open others and remove listeners while an event runs.
TEST_F(EventSystemTest, EachEventRunsASnapshotAndSkipsWhatItsListenersShutDown) {
    SceneObject* win = MakeRect(engine, "win", low(), {}, {400, 400});
    SceneObject* btn = Box("btn", win->transform());
    auto* button = btn->AddComponent<Button>();
    // A component of the window, bound by member function.
    struct Panel : Component {
        int hits = 0;
        void Hit() { ++hits; }
    };
    auto* panel = win->AddComponent<Panel>();
    Listener<> late([&] { log.push_back("late"); });
    Listener<> added([&] { log.push_back("added"); });
    button->onClick().AddListener([&] {
        log.push_back("first");
        button->onClick().RemoveListener(late);
        button->onClick().AddListener(added);
    });
    button->onClick().AddListener(late);
    button->onClick().AddListener(Listener<>(panel, &Panel::Hit));
    Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));  // removed: not called; added: next time
    EXPECT_EQ(panel->hits, 1);

    // Re-binding the same member function equals the first binding and removes it.
    button->onClick().RemoveListener(Listener<>(panel, &Panel::Hit));
    EXPECT_EQ(button->onClick().Count(), 2);

    // A listener that closes the window: nothing later in the click reaches the window.
    log.clear();
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([&] {
        log.push_back("close");
        win->SetActive(false);
    });
    button->onClick().AddListener([&] { log.push_back("after close"); });
    Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));

    // A release handler that destroys the window: the click of the same release never comes
    // (the cover over the button records a click if one reaches it).
    win->SetActive(true);
    log.clear();
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([&] { log.push_back("click"); });
    SceneObject* cover = Box("cover", win->transform(), {}, {300, 300});
    Record(cover)->AddListener(EventTriggerType::PointerUp,
                               [&](const PointerEventData&) { engine.scene().Destroy(win); });
    Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"cover:PointerEnter", "cover:PointerDown", "cover:PointerUp"}));
}
