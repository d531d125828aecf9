// The contact component: which contacts reach the subscribers, in which order, and what a
// subscriber that changes the list during a call does to the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/frame/Singleton.h"
#include "game/objects/KeyView.h"
#include "game/objects/TriggerProxy.h"

namespace {

class TriggerProxyTest : public ::testing::Test {
  protected:
    TriggerProxyTest() : engine(FLATWALK_CONTENT_DIR) {
        fw::RegisterPhysicsComponents();
        self = engine.scene().CreateObject("Coin");
        proxy = self->AddComponent<TriggerProxy>();
        ownCollider = self->AddComponent<fw::SphereCollider>();
        fw::SceneObject* other = engine.scene().CreateObject("Char");
        otherCollider = other->AddComponent<fw::SphereCollider>();
    }
    ~TriggerProxyTest() override { SingletonRegistry::DestroyAll(); }

    /// A subscriber that records `name` and runs `then` (if any) after recording.
    TriggerEvent<fw::SceneObject*>::Function Rec(const std::string& name, std::function<void()> then = {}) {
        return [this, name, then](fw::SceneObject* o) {
            calls.push_back(name + ":" + o->name());
            if (then) then();
        };
    }

    fw::Engine engine;
    fw::SceneObject* self = nullptr;
    TriggerProxy* proxy = nullptr;
    fw::Collider* ownCollider = nullptr;
    fw::Collider* otherCollider = nullptr;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;  // subscriber identities
};

TEST_F(TriggerProxyTest, EachContactKindReachesItsOwnListInSubscriptionOrder) {
    proxy->EnterGO.Add(&a, Rec("enterA"));
    proxy->EnterGO.Add(&b, Rec("enterB"));
    proxy->StayGO.Add(&a, Rec("stay"));
    proxy->ExitGO.Add(&a, Rec("exit"));
    proxy->OnTriggerEnter(otherCollider);
    proxy->OnTriggerStay(otherCollider);
    proxy->OnTriggerExit(otherCollider);
    EXPECT_EQ(calls, (std::vector<std::string>{"enterA:Char", "enterB:Char", "stay:Char", "exit:Char"}));
}

TEST_F(TriggerProxyTest, ContactsWithItsOwnObjectAreDropped) {
    proxy->EnterGO.Add(&a, Rec("enter"));
    proxy->StayGO.Add(&a, Rec("stay"));
    proxy->OnTriggerEnter(ownCollider);
    proxy->OnTriggerStay(ownCollider);
    proxy->OnTriggerEnter(nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TriggerProxyTest, OnEnableGoRunsEachTimeTheObjectBecomesActive) {
    int enabled = 0;
    proxy->OnEnableGO.Add(&a, [&enabled] { ++enabled; });
    self->SetActive(false);
    self->SetActive(true);
    self->SetActive(false);
    self->SetActive(true);
    EXPECT_EQ(enabled, 2);
}

TEST_F(TriggerProxyTest, ASubscriberRemovingItselfAndAnotherSkipsNoOneElseAndRepeatsNoOne) {
    // A coin that clears itself during the call also drops a later subscriber (as a level torn
    // down by the call would): the removed one is not called, the rest exactly once.
    proxy->EnterGO.Add(&a, Rec("A"));
    proxy->EnterGO.Add(&b, Rec("B", [this] {
        proxy->EnterGO.Remove(&b);
        proxy->EnterGO.Remove(&c);
        proxy->EnterGO.Add(&c, Rec("late"));
    }));
    proxy->EnterGO.Add(&c, Rec("C"));
    int d = 0;
    proxy->EnterGO.Add(&d, Rec("D"));
    proxy->OnTriggerEnter(otherCollider);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Char", "B:Char", "D:Char"}));

    calls.clear();
    proxy->OnTriggerEnter(otherCollider);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Char", "D:Char", "late:Char"}));
}

TEST_F(TriggerProxyTest, RemoveTakesTheLatestOfAnOwnerAndRemoveAllEveryList) {
    proxy->EnterGO.Add(&a, Rec("first"));
    proxy->EnterGO.Add(&a, Rec("second"));
    proxy->EnterGO.Remove(&a);
    proxy->OnTriggerEnter(otherCollider);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Char"}));

    proxy->StayGO.Add(&a, Rec("stay"));
    proxy->OnEnableGO.Add(&a, [] {});
    proxy->RemoveAll(&a);
    EXPECT_TRUE(proxy->EnterGO.empty());
    EXPECT_TRUE(proxy->StayGO.empty());
    EXPECT_TRUE(proxy->OnEnableGO.empty());
}

TEST_F(TriggerProxyTest, AViewsDestructionRemovesItsSubscription) {
    {
        auto key = std::make_shared<KeyView>(self);
        EXPECT_EQ(proxy->EnterGO.Count(key.get()), 1);
        key->ClearData();  // hidden, still listening: a restart shows it again
        EXPECT_EQ(proxy->EnterGO.Count(key.get()), 1);
    }
    EXPECT_TRUE(proxy->EnterGO.empty());
}

}  // namespace
