// Contact callbacks that change the world while a step's events are being delivered: the step's
// events come from a snapshot taken before the first callback, so no other pair's event is lost
// or repeated, and nothing is delivered to a component destroyed meanwhile.

#include <map>

#include "PhysicsFixture.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using namespace fwtest;

namespace {

class SnapshotDispatchTest : public PhysicsTest {
  protected:
    // A trigger (under a "level" object) with four balls inside it, created in this order so that
    // the pairs are reported as (trigger, a), (trigger, b), (trigger, c), (trigger, e).
    void SetUp() override {
        level = Object("level", {0, 0, 0});
        trigger = Object("trigger", {0, 0, 0}, level->transform());
        Box(trigger, {10, 10, 10}, true);
        Probe(trigger);
        float x = -3;
        for (const char* n : {"a", "b", "c", "e"}) {
            SceneObject* o = Object(n, {x, 0, 0});
            x += 2;
            Floating(o);
            Sphere(o, 0.5f);
            probes[n] = Probe(o);
        }
    }
    std::vector<std::string> Lines(long step) const {
        std::vector<std::string> out;
        for (const auto& r : log)
            if (r.step == step) out.push_back(r.receiver + ":" + r.kind + ":" + r.other);
        return out;
    }

    SceneObject* level = nullptr;
    SceneObject* trigger = nullptr;
    std::map<std::string, ContactProbe*> probes;
};

}  // namespace

TEST_F(SnapshotDispatchTest, CallbacksThatDestroyDisableHideSwitchAndReparentSpoilNoOtherEvent) {
    bool done = false;
    probes["a"]->onHook = [&](const ContactRecord& r, Collider*) {
        if (done || r.kind != "enter") return;
        done = true;
        scene.Destroy(scene.Find("b"));
        scene.Find("c")->GetComponent<SphereCollider>()->SetEnabled(false);
        scene.Find("c")->transform()->SetParent(trigger->transform(), true);
        scene.Find("e")->SetActive(false);
        scene.Find("a")->GetComponent<Rigidbody>()->SetIsKinematic(true);
    };
    Steps(1);
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"trigger:enter:a", "a:enter:trigger", "trigger:enter:b",
                                                  "trigger:enter:c", "c:enter:trigger", "trigger:enter:e",
                                                  "e:enter:trigger"}));
    scene.FlushDestroyed();
    Steps(2);
    EXPECT_EQ(Lines(2), (std::vector<std::string>{"trigger:exit:b", "trigger:exit:c", "c:exit:trigger",
                                                  "trigger:exit:e", "e:exit:trigger", "trigger:stay:a",
                                                  "a:stay:trigger"}));
    // The kinematic ball still meets the static trigger.
    EXPECT_EQ(Lines(3), (std::vector<std::string>{"trigger:stay:a", "a:stay:trigger"}));
    EXPECT_TRUE(scene.Find("a")->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(SnapshotDispatchTest, DestroyingTheTriggerMidDispatchStillEndsEveryContactOnce) {
    bool done = false;
    probes["a"]->onHook = [&](const ContactRecord& r, Collider*) {
        if (done || r.kind != "enter") return;
        done = true;
        scene.Destroy(level);
    };
    // Receivers of the exits still look at the destroyed trigger's transform (its parent chain
    // went with it); the memory must still be there.
    std::vector<float> seenHeights;
    for (const char* n : {"b", "c", "e"})
        probes[n]->onHook = [&](const ContactRecord& r, Collider* other) {
            if (r.kind == "exit") seenHeights.push_back(other->transform()->position().y);
        };
    Steps(1);
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"trigger:enter:a", "a:enter:trigger", "b:enter:trigger",
                                                  "c:enter:trigger", "e:enter:trigger"}));
    scene.FlushDestroyed();  // the end of the frame frees destroyed objects
    Steps(2);
    EXPECT_EQ(Lines(2), (std::vector<std::string>{"a:exit:trigger", "b:exit:trigger", "c:exit:trigger",
                                                  "e:exit:trigger"}));
    EXPECT_TRUE(Lines(3).empty());
    EXPECT_EQ(seenHeights, (std::vector<float>{0, 0, 0}));
}
