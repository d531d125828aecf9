/*
 * Exercises the message bus: registering, comparing and removing listeners, the order of a
 * dispatch, changes to a list while it is being walked, arguments of the wrong type, and what the
 * trace records. The listeners are mostly small recording objects that add their name to one
 * shared list, so that a dispatch can be compared with an expected sequence. That list, the bus's
 * table and the trace sink outlive a single test, so the fixture empties the list before each of
 * its tests and resets the other two afterwards. The tables that reuse one message kind, or run
 * many cases in one test, reset the bus between cases themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/frame/Send.h"
#include "game/frame/Singleton.h"

using fw::LogCapture;
using fw::LogLevel;

namespace {

// Every listener call lands here as "<listener name>" so a test reads the order of a dispatch.
std::vector<std::string> calls;

// A recording target for callbacks. The bus identifies a listener by the address of its target
// together with its method, so a Listener has to stay where it is for as long as it is registered.
struct Listener {
    std::string name;
    std::function<void(Listener&, const BoxedArgs&)> action = {};  // runs after the call is recorded

    // The name is recorded before the action runs, so a listener whose action throws or removes
    // itself still shows up in the sequence.
    void On(const BoxedArgs& objs) {
        calls.push_back(name);
        if (action) action(*this, objs);
    }
    // A second method with the same signature, so that two callbacks can differ in nothing but the
    // method.
    void OnOther(const BoxedArgs&) { calls.push_back(name + ".other"); }
    // Takes no arguments: the bus also accepts such methods and drops the array for them.
    void OnBare() { calls.push_back(name + ".bare"); }
    // Makes a new callback on each call. They compare equal, so the result of one call can remove
    // what the result of another registered.
    BroadcastCallBack Cb() { return BroadcastCallBack(this, &Listener::On); }
};

// Isolates the tests from each other, since the bus is a singleton and the list of calls is
// global.
class BusTest : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }
    void TearDown() override {
        // The sinks capture local variables of the test body, which are gone by the time this
        // runs, so the sink is taken out first.
        fw::Trace::SetSink(nullptr);
        // Drops the bus with its table, whose callbacks still point at listeners that lived in the
        // test body.
        SingletonRegistry::DestroyAll();
    }
    // Gives 0 both for a kind that never had a list and for one whose list was emptied; a test
    // that must tell them apart looks at the table itself. It uses find because operator[] would
    // add an entry by merely looking.
    static size_t ListenerCount(SendType type) {
        auto& table = Send::Instance().broadcastTable;
        auto found = table.find(type);
        return found == table.end() ? 0 : found->second.size();
    }
};

}  // namespace

// Pins each kind to its number and its spelling. The names are compared exactly as spelled in the
// enum, and the trace writes both, so a renumbered or renamed kind shows up here first.
TEST(SendTypeTest, EveryKindHasItsValueAndName) {
    struct Case {
        SendType type;
        int value;
        const char* name;
    } cases[] = {
        {SendType::TimeUpdate, 1, "TimeUpdate"},
        {SendType::LoadingProgress, 2, "LoadingProgress"},
        {SendType::SignChane, 3, "SignChane"},
        {SendType::GradeChange, 4, "GradeChange"},
        {SendType::ExpChange, 5, "ExpChange"},
        {SendType::GoldChange, 6, "GoldChange"},
        {SendType::ScoreChange, 7, "ScoreChange"},
        {SendType::RoleChange, 8, "RoleChange"},
        {SendType::SignDayChange, 9, "SignDayChange"},
        {SendType::TryUnLockItem, 10, "TryUnLockItem"},
        {SendType::UnLockItemSuccess, 11, "UnLockItemSuccess"},
        {SendType::UseItemChange, 12, "UseItemChange"},
        {SendType::TaskComplete, 13, "TaskComplete"},
        {SendType::TaskValueChange, 14, "TaskValueChange"},
        {SendType::LangChange, 15, "LangChange"},
        {SendType::Restart, 16, "Restart"},
        {SendType::Skip, 17, "Skip"},
        {SendType::ClickItem, 18, "ClickItem"},
        {SendType::CtrlDown, 19, "CtrlDown"},
        {SendType::CtrlDrag, 20, "CtrlDrag"},
        {SendType::CtrlUp, 21, "CtrlUp"},
        {SendType::ShowRate, 22, "ShowRate"},
        {SendType::AddProgress, 23, "AddProgress"},
        {SendType::PickUpItem, 24, "PickUpItem"},
        {SendType::PickUpItemOver, 25, "PickUpItemOver"},
        {SendType::LayDowmItem, 26, "LayDowmItem"},
        {SendType::OpenDoor, 27, "OpenDoor"},
        {SendType::CloseDoor, 28, "CloseDoor"},
        {SendType::MoveToDoor, 29, "MoveToDoor"},
        {SendType::ChangeTo2D, 30, "ChangeTo2D"},
        {SendType::ChangeTo3D, 31, "ChangeTo3D"},
        {SendType::OutToDoor, 32, "OutToDoor"},
        {SendType::TryOpenDoor, 33, "TryOpenDoor"},
        {SendType::ShowLayDown, 34, "ShowLayDown"},
        {SendType::HindLayDown, 35, "HindLayDown"},
        {SendType::TryPickUpCrate, 36, "TryPickUpCrate"},
        {SendType::HindMainUI, 37, "HindMainUI"},
        {SendType::GetKey, 38, "GetKey"},
        {SendType::OutDoorRequest, 39, "OutDoorRequest"},
        {SendType::GetCrate, 40, "GetCrate"},
        {SendType::FinishGuild, 41, "FinishGuild"},
        {SendType::NextGuildStage, 42, "NextGuildStage"},
        {SendType::NextStage, 43, "NextStage"},
        {SendType::SceneChange, 44, "SceneChange"},
        {SendType::ShowFlyEffect, 45, "ShowFlyEffect"},
        {SendType::MoveToOffice, 46, "MoveToOffice"},
        {SendType::RecoverView, 47, "RecoverView"},
        {SendType::RecoverAction, 48, "RecoverAction"},
        {SendType::PickUpGold, 49, "PickUpGold"},
        {SendType::PickUpGift, 50, "PickUpGift"},
        {SendType::DoubleSpeedOff, 51, "DoubleSpeedOff"},
        {SendType::DoubleSpeedOn, 52, "DoubleSpeedOn"},
        {SendType::AcrossAnimal, 53, "AcrossAnimal"},
        {SendType::DrownWater, 54, "DrownWater"},
        {SendType::CancelFollow, 55, "CancelFollow"},
        {SendType::CloseDrag, 56, "CloseDrag"},
    };
    // A kind added to the enum and its count without a row in the table fails here.
    ASSERT_EQ(std::size(cases), size_t(kSendTypeCount));
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value) << c.name;
        EXPECT_EQ(ToString(c.type), c.name);
    }
    // The two neighbours of the valid range 1 to 56: a value without a name is printed as its
    // number instead.
    EXPECT_EQ(ToString(static_cast<SendType>(0)), "SendType(0)");
    EXPECT_EQ(ToString(static_cast<SendType>(57)), "SendType(57)");
}

TEST_F(BusTest, ListenersRunInRegistrationOrderWithTheSameArray) {
    // Collects the address of the array each listener was handed, not its contents.
    std::vector<const BoxedArgs*> seen;
    Listener a{"a", [&](Listener&, const BoxedArgs& o) { seen.push_back(&o); }};
    Listener b{"b", [&](Listener&, const BoxedArgs& o) { seen.push_back(&o); }};
    Listener c{"c", [&](Listener&, const BoxedArgs& o) { seen.push_back(&o); }};
    // Registered as b, a, c, unlike the order in which they were made or their names, so the
    // sequence checked below can only come from registration.
    Send::RegisterMsg(SendType::GoldChange, b.Cb());
    Send::RegisterMsg(SendType::GoldChange, a.Cb());
    Send::RegisterMsg(SendType::GoldChange, c.Cb());
    Send::RegisterMsg(SendType::Restart, BroadcastCallBack(&a, &Listener::OnBare));

    // A named array, so that its address can be compared with what the listeners saw.
    BoxedArgs objs{5, 105};
    Send::SendMsg(SendType::GoldChange, objs);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "c"}));
    // The same address three times: the array is passed on by reference and not copied for each
    // listener.
    EXPECT_EQ(seen, (std::vector<const BoxedArgs*>{&objs, &objs, &objs}));

    // Kinds without arguments go out with the shared empty array to methods that take nothing.
    calls.clear();
    Send::SendMsg(SendType::Restart);
    Send::SendMsg(SendType::Skip);  // no list at all: nothing happens
    EXPECT_EQ(calls, (std::vector<std::string>{"a.bare"}));
    EXPECT_TRUE(EmptyArgs().empty());
    EXPECT_EQ(&EmptyArgs(), &EmptyArgs());
}

TEST_F(BusTest, ListenersAreEqualByTargetAndMethod) {
    Listener a{"a"}, b{"b"};
    auto freeFn = [](const BoxedArgs&) {};
    // A lambda without captures converts to a plain function pointer, so both callbacks compared
    // below hold the same address.
    void (*fn)(const BoxedArgs&) = freeFn;
    EXPECT_EQ(BroadcastCallBack(&a, &Listener::On), BroadcastCallBack(&a, &Listener::On));
    EXPECT_NE(BroadcastCallBack(&a, &Listener::On), BroadcastCallBack(&b, &Listener::On));
    EXPECT_NE(BroadcastCallBack(&a, &Listener::On), BroadcastCallBack(&a, &Listener::OnOther));
    EXPECT_NE(BroadcastCallBack(&a, &Listener::On), BroadcastCallBack(&a, &Listener::OnBare));
    EXPECT_EQ(BroadcastCallBack(fn), BroadcastCallBack(fn));
    // For Bind only the target and the key count. The two callables here differ and the callbacks
    // are still equal, because callables cannot be compared.
    EXPECT_EQ(BroadcastCallBack::Bind(&a, 1, [](const BoxedArgs&) {}),
              BroadcastCallBack::Bind(&a, 1, [](const BoxedArgs&) { calls.push_back("x"); }));
    // A null callable is enough for a callback that is only compared or used for removal.
    EXPECT_NE(BroadcastCallBack::Bind(&a, 1, nullptr), BroadcastCallBack::Bind(&a, 2, nullptr));
    EXPECT_NE(BroadcastCallBack::Bind(&a, 1, nullptr), BroadcastCallBack::Bind(&b, 1, nullptr));
}

TEST_F(BusTest, DuplicatesAreIgnoredAndNewlyMadeListenersRemoveOldOnes) {
    Listener a{"a"}, b{"b"};
    Send::RegisterMsg(SendType::Skip, a.Cb());
    Send::RegisterMsg(SendType::Skip, b.Cb());
    Send::RegisterMsg(SendType::Skip, BroadcastCallBack(&a, &Listener::On));  // already there: stays first
    Send::SendMsg(SendType::Skip);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    // Of these four removals the first two empty the list; the last two find nothing to remove and
    // must pass without effect.
    Send::UnregisterMsg(SendType::Skip, BroadcastCallBack(&a, &Listener::On));
    Send::UnregisterMsg(SendType::Skip, BroadcastCallBack(&b, &Listener::On));
    Send::UnregisterMsg(SendType::Skip, BroadcastCallBack(&b, &Listener::On));      // not registered
    Send::UnregisterMsg(SendType::ShowRate, BroadcastCallBack(&b, &Listener::On));  // kind without list
    // The emptied list stays in the table; sending to it calls nothing.
    EXPECT_EQ(Send::Instance().broadcastTable.count(SendType::Skip), 1u);
    EXPECT_EQ(ListenerCount(SendType::Skip), 0u);
    calls.clear();
    Send::SendMsg(SendType::Skip);
    EXPECT_TRUE(calls.empty());

    // Bind: the same target and key remove each other, whatever the callable.
    Send::RegisterMsg(SendType::Skip,
                      BroadcastCallBack::Bind(&a, 7, [](const BoxedArgs&) { calls.push_back("bound"); }));
    // Sent once before and once after the removal, so a single "bound" shows both that the
    // callable ran and that a null callable with the same key took it out.
    Send::SendMsg(SendType::Skip);
    Send::UnregisterMsg(SendType::Skip, BroadcastCallBack::Bind(&a, 7, nullptr));
    Send::SendMsg(SendType::Skip);
    EXPECT_EQ(calls, (std::vector<std::string>{"bound"}));
}

// Listeners a, b, c (and d when a case adds it) on one kind; `setup` gives them their actions.
// Each case sends twice and lists the calls of both dispatches.
TEST_F(BusTest, ChangesDuringDispatchFollowTheLiveList) {
    // The setup gets all four listeners and gives some of them an action; first and second are the
    // calls expected from the two sends.
    struct Case {
        const char* what;
        std::function<void(Listener& a, Listener& b, Listener& c, Listener& d)> setup;
        std::vector<std::string> first, second;
    };
    // A constant expression, so the lambda below can use it without capturing it.
    constexpr SendType k = SendType::OpenDoor;
    auto unreg = [](Listener& l) { Send::UnregisterMsg(k, l.Cb()); };
    // The expected calls are those of a walk by index over the list as it stands at each moment.
    // With [a, b, c], a in slot 0 removes itself and leaves [b, c]; the walk goes on to slot 1,
    // which is now c, and b is missed until the next send. In the same way an entry appended
    // during the walk is still reached, because the end is looked up again after each call.
    const Case cases[] = {
        {"a removes itself: b shifts into a's slot and waits for the next send",
         [&](Listener& a, Listener&, Listener&, Listener&) {
             a.action = [&](Listener& self, auto&) { unreg(self); };
         },
         {"a", "c"},
         {"b", "c"}},
        {"b removes a: c shifts into b's slot and is not called",
         [&](Listener& a, Listener& b, Listener&, Listener&) { b.action = [&](auto&, auto&) { unreg(a); }; },
         {"a", "b"},
         {"b", "c"}},
        {"a removes c after it: c is not called",
         [&](Listener& a, Listener&, Listener& c, Listener&) { a.action = [&](auto&, auto&) { unreg(c); }; },
         {"a", "b"},
         {"a", "b"}},
        {"b registers d: d runs in the same dispatch, after c",
         [&](Listener&, Listener& b, Listener&, Listener& d) {
             // This runs on the second send too, where d is already in the list and the duplicate
             // is ignored, so d is called once there as well.
             b.action = [&](auto&, auto&) { Send::RegisterMsg(k, d.Cb()); };
         },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"a removes and registers itself: it moves to the end, b is passed over, a runs again",
         [&](Listener& a, Listener&, Listener&, Listener&) {
             a.action = [&](Listener& self, auto&) {
                 // The name is recorded before the action, so a size of 1 means that a opened the
                 // sequence. When a comes round again at the end of the list, or on the second
                 // send after b and c, the size is 3 and it leaves the list alone.
                 if (calls.size() != 1) return;  // only on the first call of the test
                 unreg(self);
                 Send::RegisterMsg(k, self.Cb());
             };
         },
         {"a", "c", "a"},
         {"b", "c", "a"}},
    };
    for (const auto& cs : cases) {
        // The fixture cleans up only after the whole test, while the listeners of a case die with
        // its loop pass. Without this the next case would start with callbacks to dead objects in
        // the list.
        SingletonRegistry::DestroyAll();
        calls.clear();
        Listener a{"a"}, b{"b"}, c{"c"}, d{"d"};
        cs.setup(a, b, c, d);
        // Here d is left out on purpose; it joins only when an action registers it.
        for (Listener* l : {&a, &b, &c}) Send::RegisterMsg(k, l->Cb());
        Send::SendMsg(k);
        EXPECT_EQ(calls, cs.first) << cs.what;
        calls.clear();
        // The second send shows the list the first one left behind, which the calls of the first
        // alone do not tell.
        Send::SendMsg(k);
        EXPECT_EQ(calls, cs.second) << cs.what;
    }
}

TEST_F(BusTest, AListenerMayGrowOrShrinkTheListItIsCalledFrom) {
    // The running listener's own entry moves when the list reallocates or shifts under it.
    const SendType k = SendType::GetKey;
    // Counts how many of the ten listeners added during the dispatch are reached by that same
    // dispatch.
    int calledLate = 0;
    Send::RegisterMsg(
        k, BroadcastCallBack::Bind(nullptr, 1, [&](const BoxedArgs&) {
            calls.push_back("first");
            // Keys 10 to 19 make ten distinct entries on the same null target; with one shared key
            // all but the first would be ignored as duplicates.
            for (std::uintptr_t key = 10; key < 20; ++key)
                Send::RegisterMsg(
                    k, BroadcastCallBack::Bind(nullptr, key, [&](const BoxedArgs&) { ++calledLate; }));
            // Removes the entry of the callback that is running right now. The "first done" after
            // it shows that the body still runs to its end.
            Send::UnregisterMsg(k, BroadcastCallBack::Bind(nullptr, 1, nullptr));
            calls.push_back("first done");
        }));
    Send::SendMsg(k);
    // Removing itself shifted the first new listener into slot 0, so it waits for the next send.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first done"}));
    // After the removal the list holds keys 10 to 19 in slots 0 to 9. The walk continues at slot
    // 1, so keys 11 to 19 run, nine of the ten.
    EXPECT_EQ(calledLate, 9);
    EXPECT_EQ(ListenerCount(k), 10u);
}

TEST_F(BusTest, NestedSendsCompleteBeforeTheOuterDispatchGoesOn) {
    std::vector<std::string> traced;
    fw::Trace::SetSink([&](const std::string& kind, const nlohmann::json& f) {
        if (kind == "message") traced.push_back(f["type"]);
    });
    // Sends another kind from within its own call, which starts a second dispatch inside the
    // first.
    Listener guide{"guide", [](auto&, auto&) { Send::SendMsg(SendType::NextStage); }};
    Listener other{"other"}, scene{"scene"};
    Send::RegisterMsg(SendType::NextGuildStage, guide.Cb());
    Send::RegisterMsg(SendType::NextGuildStage, other.Cb());
    Send::RegisterMsg(SendType::NextStage, scene.Cb());
    Send::SendMsg(SendType::NextGuildStage);
    // "scene" stands between the two listeners of the outer kind: the inner send is carried out on
    // the spot, not queued until the outer one ends.
    EXPECT_EQ(calls, (std::vector<std::string>{"guide", "scene", "other"}));
    // The outer kind comes first, so a message is traced before its listeners run; traced
    // afterwards, the inner one would lead.
    EXPECT_EQ(traced, (std::vector<std::string>{"NextGuildStage", "NextStage"}));
}

// The value 3 leaves a gap after 0, so that a number printed for Pear is clearly its value and not
// its position.
enum class Fruit { Apple = 0, Pear = 3 };

// A wrong argument costs only the listener that misread it: the others still run and the sender
// sees no exception.
TEST_F(BusTest, AListenerThatMisreadsItsArgumentsIsSkippedWithAnErrorLine) {
    struct Case {
        const char* what;
        SendType type;
        BoxedArgs objs;
        std::function<void(const BoxedArgs&)> read;  // the bad listener's unboxing
        const char* fragment;                        // in the error line
    };
    // Unboxing wants the exact type and converts nothing: 30.0 is a double and not a float, and
    // the int 3 is not Fruit::Pear although the values agree. The error lines tell a wrong type
    // ("holds") from a missing argument ("is missing"), and the latter also gives the number sent.
    const Case cases[] = {
        {"double where a float is expected",
         SendType::DoubleSpeedOn,
         {30.0},
         [](const BoxedArgs& o) { Unbox<float>(o, 0); },
         "DoubleSpeedOn: listener on Listener skipped, argument 0 holds double, expected float"},
        {"int where an enum is expected",
         SendType::TaskValueChange,
         {3},
         [](const BoxedArgs& o) { Unbox<Fruit>(o, 0); },
         "argument 0 holds int, expected Fruit"},
        {"argument past the end",
         SendType::GoldChange,
         {5},
         [](const BoxedArgs& o) { Unbox<int>(o, 1); },
         "GoldChange: listener on Listener skipped, argument 1 is missing (1 sent), expected int"},
        {"another view type",
         SendType::MoveToDoor,
         {static_cast<Listener*>(nullptr), 1},
         [](const BoxedArgs& o) { Unbox<int*>(o, 0); },
         "Listener*, expected int*"},
        {"empty array",
         SendType::CtrlUp,
         {},
         [](const BoxedArgs& o) { Unbox<fw::Vector2>(o, 0); },
         "CtrlUp: listener on Listener skipped, argument 0 is missing (0 sent), expected fw::Vector2"},
    };
    for (const auto& cs : cases) {
        SingletonRegistry::DestroyAll();
        calls.clear();
        // A new capture for each case, so the count of error lines below starts from zero.
        LogCapture log;
        bool badActed = false;
        Listener before{"before"}, after{"after"};
        Listener bad{"bad", [&](auto&, const BoxedArgs& o) {
                         // Unbox throws out of the listener here, so the flag after it is never
                         // set; that is how the test sees that the listener stopped before acting
                         // on bad data.
                         cs.read(o);
                         badActed = true;
                     }};
        for (Listener* l : {&before, &bad, &after}) Send::RegisterMsg(cs.type, l->Cb());
        EXPECT_NO_THROW(Send::SendMsg(cs.type, cs.objs)) << cs.what;
        // "bad" is in the sequence because it was called and recorded before it failed, and
        // "after" shows that the dispatch went on past it.
        EXPECT_EQ(calls, (std::vector<std::string>{"before", "bad", "after"})) << cs.what;
        EXPECT_FALSE(badActed) << cs.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << cs.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, cs.fragment))
            << cs.what << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

TEST(BoxedArgsTest, UnboxingReadsTheExactTypeSent) {
    struct View {};
    View view;
    const View* constView = &view;
    // One argument of each sort that has its own boxing rule; the indexes below refer to this
    // order, from 0 to 6.
    BoxedArgs objs{Fruit::Pear, "text", constView, nullptr, fw::Vector3(1, 2, 3), true, 0.5f};
    EXPECT_EQ(Unbox<Fruit>(objs, 0), Fruit::Pear);
    EXPECT_EQ(Unbox<std::string>(objs, 1), "text");  // a literal is boxed as std::string
    EXPECT_EQ(Unbox<View*>(objs, 2), &view);         // const on the pointee is dropped
    EXPECT_EQ(Unbox<const View*>(objs, 2), &view);
    EXPECT_EQ(Unbox<View*>(objs, 3), nullptr);  // a boxed nullptr reads as any null pointer
    EXPECT_EQ(Unbox<fw::Vector3>(objs, 4), fw::Vector3(1, 2, 3));
    EXPECT_TRUE(Unbox<bool>(objs, 5));
    EXPECT_EQ(Unbox<float>(objs, 6), 0.5f);
    // Neither the underlying int of an enum nor the wider double of a float is accepted in place
    // of the type that was sent.
    EXPECT_THROW(Unbox<int>(objs, 0), BusArgError);
    EXPECT_THROW(Unbox<double>(objs, 6), BusArgError);

    LogCapture log;
    // TryUnbox answers with an empty optional both for a wrong type and for an index past the end:
    // index 9 of an array of seven.
    EXPECT_FALSE(TryUnbox<int>(objs, 0).has_value());
    EXPECT_FALSE(TryUnbox<int>(objs, 9).has_value());
    EXPECT_EQ(TryUnbox<Fruit>(objs, 0), Fruit::Pear);
    // A boxed null pointer is a value: the optional is filled and holds null, which differs from
    // the empty one above.
    EXPECT_EQ(TryUnbox<View*>(objs, 3), std::optional<View*>(nullptr));
    // Failing to unbox this way is no error, so nothing is logged.
    EXPECT_TRUE(log.Lines().empty());
}

namespace {
// Stands for component arguments, which the trace shows by the name of the object they sit on.
struct Marker : fw::Component {};
struct PlainView {
    fw::SceneObject* gameObject = nullptr;  // the view's object, found by field
};
// Offers the trace nothing to name it by, so its type name in angle brackets is written instead.
struct Unnamed {
    int id = 0;
};
struct Labelled {};
// Found by argument-dependent lookup, so it has to stay in the same namespace as Labelled. The
// trace takes this text for the argument.
std::string BusArgName(const Labelled&) {
    return "label";
}
// Has a member with the expected name but another pointer type: the name alone must not make the
// trace treat it as a view, so it falls back to the type name.
struct Elsewhere {
    fw::Vector3* gameObject = nullptr;  // not a scene object: no name
};
}  // namespace

TEST_F(BusTest, EveryMessageGoesToTheTraceWithReadableArguments) {
    fw::Engine engine{FLATWALK_CONTENT_DIR};
    fw::SceneObject* keyObject = engine.scene().CreateObject("Key_01");
    Marker* marker = keyObject->AddComponent<Marker>();
    PlainView door{engine.scene().CreateObject("Door_R")};
    fw::SceneObject* gone = engine.scene().CreateObject("Gone");
    // The handle is taken while the object lives and is sent after its destruction; the trace then
    // writes null instead of reaching for the dead object's name.
    fw::Handle<fw::SceneObject> goneHandle(gone);
    engine.scene().Destroy(gone);
    Unnamed unnamed;
    Labelled labelled;
    Elsewhere elsewhere;

    std::vector<nlohmann::json> events;
    fw::Trace::SetSink([&](const std::string& kind, const nlohmann::json& f) {
        // Also checks that nothing but messages is traced from here on.
        EXPECT_EQ(kind, "message");
        events.push_back(f);
    });
    Listener l{"l"};
    Send::RegisterMsg(SendType::CtrlDown, l.Cb());
    Send::SendMsg(SendType::CtrlDown, {fw::Vector2(0.1f, -1.0f)});
    Send::SendMsg(SendType::PickUpItem, {Fruit::Pear, marker});  // no listener: still traced
    // The six ways an argument gets its text: by the field of a view, as the object itself, as a
    // stale handle, by type name, by its own naming function, and by type name again where the
    // field has the wrong type.
    Send::SendMsg(SendType::OutToDoor, {&door, keyObject, goneHandle, &unnamed, labelled, &elsewhere});
    Send::SendMsg(SendType::GoldChange, {-5, 95});
    Send::SendMsg(SendType::MoveToOffice, {fw::Vector3(1.5f, 0, -2.25f), std::string("s"), false, 2.5});
    Send::SendMsg(SendType::Restart);

    // An assert, because the loop below runs over the events and would read past the six expected
    // lines if there were more.
    ASSERT_EQ(events.size(), 6u);
    // The keys stand in alphabetical order because the JSON library keeps objects sorted. Floats
    // come out as short as they were written, 0.1 for 0.1f, and whole ones keep their ".0", while
    // ints have none; an enum is written as its number, so Pear is 3.
    const char* want[] = {
        R"({"args":[[0.1,-1.0]],"type":"CtrlDown","value":19})",
        R"({"args":[3,"Key_01"],"type":"PickUpItem","value":24})",
        (R"({"args":["Door_R","Key_01",null,"<(anonymous namespace)::Unnamed>","label",)"
         R"("<(anonymous namespace)::Elsewhere>"],"type":"OutToDoor","value":32})"),
        R"({"args":[-5,95],"type":"GoldChange","value":6})",
        R"({"args":[[1.5,0.0,-2.25],"s",false,2.5],"type":"MoveToOffice","value":46})",
        R"({"args":[],"type":"Restart","value":16})",
    };
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].dump(), want[i]);
    // Only CtrlDown had a listener, so one call stands against six traced messages: tracing does
    // not depend on anyone listening.
    EXPECT_EQ(calls, (std::vector<std::string>{"l"}));
}
