/*
 * Checks how a controller written as JSON becomes parameters, layers, states and transitions, and
 * how an Animator then moves through them. Both tests parse an inline text, give the result to an
 * Animator on a new scene object and call Step directly, so time advances by exact amounts without
 * engine frames. The first mixes valid and faulty entries and then drives the transitions that
 * survive loading. The second covers an exit time on a looping state.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

using namespace fw;

namespace {

std::shared_ptr<const AnimatorController> Parse(const char* text) {
    // The second argument names the source in error lines; the first test looks for it in the log.
    return AnimatorController::FromJson(nlohmann::json::parse(text), "inline");
}

}  // namespace

TEST(AnimatorControllerTest, BadEntriesAreReportedAndSkippedAndTheRestLoads) {
    LogCapture log;
    auto c = Parse(R"({
        "parameters": [{"name": "Open", "type": "bool"}, {"name": "Open", "type": "float"},
                       {"name": "Power", "type": "int"}, {"name": "Level", "type": "float", "default": 0.5}],
        "layers": [{
            "defaultState": "missing",
            "states": [{"name": "laserActiveIdle", "loop": true}, {"name": "laserClose", "length": -2},
                       {"name": "laserActiveIdle"}, {"clip": "nameless"}],
            "transitions": [
                {"from": "laserActiveIdle", "to": "laserClose", "conditions": [{"parameter": "Open"}]},
                {"from": "laserActiveIdle", "to": "nowhere", "conditions": [{"parameter": "Open"}]},
                {"from": "laserClose", "to": "laserActiveIdle", "conditions": [{"parameter": "Power"}]},
                {"from": "laserClose", "to": "laserActiveIdle", "conditions": [{"parameter": "Open", "mode": "greater"}]},
                {"from": "laserClose", "to": "laserActiveIdle"},
                {"from": "laserClose", "to": "laserActiveIdle", "conditions": [{"parameter": "Level", "mode": "less", "threshold": 0.2}]}
            ]
        }, {"name": "Empty"}]
    })");
    // Duplicate and badly typed parameters, a bad length, a duplicate and a nameless state, the
    // missing default state, four bad transitions and the empty layer.
    EXPECT_EQ(log.Count(LogLevel::Error), 11);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inline"));
    ASSERT_EQ(c->parameters().size(), 2u);
    // The refused second "Open" and "Power" take up no index, so "Level" follows directly after
    // "Open" at 0.
    EXPECT_EQ(c->FindParameter("Level"), 1);
    ASSERT_EQ(c->layers().size(), 2u);
    const AnimatorLayer& l = c->layers()[0];
    ASSERT_EQ(l.states.size(), 2u);
    EXPECT_EQ(l.defaultState, 0) << "an unknown default falls back to the first state";
    EXPECT_FLOAT_EQ(l.states[1].length, 1) << "a bad length becomes 1 s";
    EXPECT_EQ(l.states[0].clip, "laserActiveIdle") << "the clip defaults to the state's name";
    // Of six transitions, four are dropped: an unknown target, the refused parameter "Power", mode
    // "greater" on a bool, and one with neither a condition nor an exit time.
    EXPECT_EQ(l.transitions.size(), 2u);
    EXPECT_FLOAT_EQ(l.defaultWeight, 1);
    EXPECT_FLOAT_EQ(c->layers()[1].defaultWeight, 0);
    EXPECT_EQ(c->layers()[1].defaultState, -1);

    // The surviving transitions work.
    Engine engine;
    Animator* a = engine.scene().CreateObject("Laser")->AddComponent<Animator>();
    a->SetController(c);
    a->SetBool("Open", true);
    a->Step(0.1f);
    EXPECT_EQ(a->GetCurrentStateName(0), "laserClose");
    // "Level" starts at its default 0.5, which is not below the threshold 0.2, so the way back
    // opens only after this call.
    a->SetFloat("Level", 0.1f);
    a->Step(0.1f);
    EXPECT_EQ(a->GetCurrentStateName(0), "laserActiveIdle");
    EXPECT_EQ(a->GetCurrentStateName(1), "");
    EXPECT_EQ(a->GetCurrentClipName(1), "") << "a layer without states plays no clip";
}

TEST(AnimatorControllerTest, ExitTimeOnALoopingStateOpensOncePerLoop) {
    auto c = Parse(R"({
        "parameters": [{"name": "Go", "type": "bool"}],
        "layers": [{"states": [{"name": "fenceActivate", "loop": true, "length": 1},
                               {"name": "fenceClosing", "length": 1}],
                    "transitions": [{"from": "fenceActivate", "to": "fenceClosing", "exitTime": 0.5,
                                     "conditions": [{"parameter": "Go"}]}]}]
    })");
    Engine engine;
    Animator* a = engine.scene().CreateObject("fence")->AddComponent<Animator>();
    a->SetController(c);
    // The state lasts 1 s, so seconds and normalized time are equal here: this step ends at 0.4,
    // short of the exit time.
    a->Step(0.4f);
    a->SetBool("Go", true);
    a->Step(0.2f);  // passes 0.5 with the condition true
    EXPECT_EQ(a->GetCurrentStateName(0), "fenceClosing");

    a->Play("fenceActivate");
    // The transition did not reset the bool, so it must be cleared before the step that crosses
    // 0.5, or the state would be left at once.
    a->SetBool("Go", false);
    a->Step(0.6f);  // passes 0.5 with the condition false
    a->SetBool("Go", true);
    a->Step(0.3f);  // 0.9: the moment has gone
    EXPECT_EQ(a->GetCurrentStateName(0), "fenceActivate");
    a->Step(0.7f);  // 1.6 passes 1.5, the next loop's chance
    EXPECT_EQ(a->GetCurrentStateName(0), "fenceClosing");
}
