/*
 * Drives an Animator through a fixture controller and checks which state, clip and normalized time
 * each layer reports. Parameters are set or states played first, then Run advances whole engine
 * frames, since transitions are evaluated during an update while Play shows its result
 * immediately. The tests cover bools, triggers, clip ends, speed scaling, rebinding, refused calls
 * and loading from a prefab node. The expected times follow from the clip lengths: 0.5 s for
 * jump_1_start, 1.2 s for Walk and 2 s for Idle.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

using namespace fw;

namespace {

// The fixture controller (tests/engine/anim/content/Anim/fixture_character.json) mirrors a
// character: Idle <-> Walk on the bool "Walk", jump_1_start -> jump_2_air at the clip's end,
// jump_2_air -> Idle on the trigger "Land", any state -> death on the trigger "Die", Walk scaled by
// the float "Speed" (1.2 by default; Walk lasts 1.2 s, so one loop per second at the default).
class AnimatorTest : public ::testing::Test {
  protected:
    // A fatal assertion here makes the test framework skip the test body, so no test runs on an
    // Animator without its controller.
    void SetUp() override {
        object = engine.scene().CreateObject("char_01");
        animator = object->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("Anim/fixture_character"));
    }
    // Runs frames of 0.1 s game time.
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count. Without it, a product such
        // as 0.3f * 10 that came out just under 3 would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) engine.Frame(0.1f);
    }
    std::string Clip() const { return animator->GetCurrentClipName(0); }

    Engine engine{FLATWALK_SOURCE_DIR "/tests/engine/anim/content"};
    SceneObject* object = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, BoolConditionsMoveBetweenStatesOnTheNextFrame) {
    EXPECT_EQ(Clip(), "Idle");
    animator->SetBool("Walk", true);
    EXPECT_EQ(Clip(), "Idle") << "a parameter change acts in the next update, not at once";
    Run(0.1f);
    EXPECT_EQ(Clip(), "Walk");
    // The frame that takes the transition does not also advance the target, so the time is still
    // exactly 0.
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 0) << "the target starts at its offset";
    Run(0.3f);
    EXPECT_EQ(Clip(), "Walk");
    animator->SetBool("Walk", false);
    Run(0.1f);
    EXPECT_EQ(Clip(), "Idle");
}

TEST_F(AnimatorTest, ClipEndLeadsOnAndTheNextTransitionWaitsForItsTrigger) {
    animator->Play("jump_1_start");
    Run(0.4f);
    EXPECT_EQ(Clip(), "jump_1_start");
    // Four frames are 0.4 s of a 0.5 s clip, hence 0.8.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.8f, 1e-4f);
    Run(0.2f);  // past the clip's end at 0.5 s
    EXPECT_EQ(Clip(), "jump_2_air");
    Run(2.0f);
    EXPECT_EQ(Clip(), "jump_2_air") << "a looping air clip stays until it lands";
    animator->SetTrigger("Land");
    Run(0.1f);
    EXPECT_EQ(Clip(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Land")) << "the transition consumed its trigger";
}

TEST_F(AnimatorTest, AnUnusedTriggerStaysSetUntilATransitionUsesIt) {
    animator->SetTrigger("Land");
    Run(0.5f);
    EXPECT_EQ(Clip(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Land")) << "Idle has no transition that tests it";
    // "Land" is still pending from the start of the test, so the new state leaves for Idle in its
    // first frame and the trigger is consumed only now.
    animator->Play("jump_1_stair");
    Run(0.1f);
    EXPECT_EQ(Clip(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Land"));
    animator->SetTrigger("Land");
    // Set and reset happen with no frame between them, so no update ever sees the trigger.
    animator->ResetTrigger("Land");
    animator->Play("jump_2_air");
    Run(0.3f);
    EXPECT_EQ(Clip(), "jump_2_air") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, AnyStateTransitionFiresFromEveryStateButNotIntoItself) {
    for (const char* from : {"Idle", "Walk", "jump_2_air"}) {
        // Play leaves death again after each pass, so the next trigger is tested from a fresh
        // source state.
        animator->Play(from);
        animator->SetTrigger("Die");
        Run(0.1f);
        EXPECT_EQ(animator->GetCurrentStateName(0), "death") << "from " << from;
        EXPECT_EQ(Clip(), "die") << "the clip name, not the state name";
        EXPECT_FALSE(animator->IsTriggerSet("Die"));
    }
    // The loop ends with death just entered at time 0. These five frames and the one after the
    // trigger add up to 0.6 s; a restart would have put the time back near 0.
    Run(0.5f);
    animator->SetTrigger("Die");
    Run(0.1f);
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.6f, 1e-4f) << "death was not restarted";
    EXPECT_TRUE(animator->IsTriggerSet("Die")) << "no transition fired, so nothing consumed it";
}

TEST_F(AnimatorTest, SpeedParameterScalesTheStatesPlayback) {
    struct Case {
        float speed;
        float expectedAfterHalfSecond;
    };
    // Walk lasts 1.2 s, so half a second gives 0.5 * speed / 1.2: 0.5 at speed 1.2, about 0.833 at
    // speed 2, and 0 when the speed is 0.
    for (Case c : {Case{1.2f, 0.5f}, Case{2.0f, 0.5f * 2.0f / 1.2f}, Case{0.0f, 0.0f}}) {
        animator->SetFloat("Speed", c.speed);
        animator->Play("Walk");
        // The bool has to be true before the frames run, otherwise the Walk -> Idle transition
        // would end the state being measured.
        animator->SetBool("Walk", true);
        Run(0.5f);
        EXPECT_EQ(Clip(), "Walk");
        EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), c.expectedAfterHalfSecond, 1e-4f)
            << "Speed " << c.speed;
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).speed, c.speed, 1e-6f);
    }
    // Idle has no speed parameter: it runs at its own rate whatever "Speed" says.
    animator->SetFloat("Speed", 2.0f);
    // With "Walk" still true, Idle would leave in the first frame. Idle then covers 1 s of its 2
    // s, which is 0.5; scaling by "Speed" would have doubled it.
    animator->SetBool("Walk", false);
    animator->Play("Idle");
    Run(1.0f);
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, PlayTakesEffectAtOnceOnTheLayerThatHasTheState) {
    animator->Play("death");
    EXPECT_EQ(Clip(), "die") << "the clip queried in the same frame is the new state's";
    animator->Play("hold");  // layer -1: the first layer that has the state
    EXPECT_EQ(animator->GetCurrentClipName(1), "hold");
    EXPECT_EQ(Clip(), "die");
    // The last argument is a normalized start time. The 0.3 s that follow add 0.3 / 0.5 = 0.6,
    // reaching 1.1 and so passing the clip's end.
    animator->Play("jump_1_start", 0, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 0.5f);
    Run(0.3f);  // 0.5 + 0.6 passes the end
    EXPECT_EQ(Clip(), "jump_2_air");

    animator->Play("Idle", 0);
    Run(0.4f);
    // After 0.4 s of a 2 s clip the time is 0.2, and it must survive this call; the plain Play
    // below puts it back to 0.
    animator->Play("Idle", 0, Animator::kKeepTime);
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.2f, 1e-4f) << "kKeepTime keeps a running state";
    animator->Play("Idle", 0);
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 0) << "the default restarts it";
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultsAndDisablingRebinds) {
    animator->Play("jump_2_air");
    animator->Play("hold");
    animator->SetBool("Walk", true);
    animator->SetFloat("Speed", 2);
    animator->SetTrigger("Die");
    animator->SetLayerWeight(1, 1);
    // Everything changed above returns to its default: both layers' states, the bool, the float,
    // the pending trigger and the layer weight.
    animator->Rebind();
    EXPECT_EQ(Clip(), "Idle");
    EXPECT_EQ(animator->GetCurrentStateName(1), "arms_down");
    EXPECT_EQ(animator->GetCurrentClipName(1), "") << "an empty state has no clip";
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.2f);
    EXPECT_FALSE(animator->IsTriggerSet("Die"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);

    // A disabled Animator does not advance; coming back it starts from the defaults.
    animator->Play("Walk");
    animator->SetLayerWeight(1, 1);
    // The rebind happens on disabling, not on the later enabling, so the defaults can be read
    // while the Animator is still off.
    animator->SetEnabled(false);
    EXPECT_EQ(Clip(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
    animator->Play("jump_1_start");
    Run(1.0f);
    EXPECT_EQ(Clip(), "jump_1_start") << "calls while disabled take effect, time stands still";
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 0);
    // Enabling keeps the state played while disabled. Had it rebound, layer 0 would be in Idle and
    // could not reach jump_2_air in 0.6 s.
    animator->SetEnabled(true);
    Run(0.6f);
    EXPECT_EQ(Clip(), "jump_2_air");

    // The flag has to be set before the object is deactivated, because the rebind it prevents
    // takes place at that moment.
    animator->SetKeepAnimatorStateOnDisable(true);
    object->SetActive(false);
    EXPECT_EQ(Clip(), "jump_2_air");
}

TEST_F(AnimatorTest, BadCallsWriteAnErrorAndChangeNothing) {
    animator->Play("Walk");
    animator->SetFloat("Speed", 2);
    // The capture starts after the two valid calls. The eight calls below must then write one
    // error each and leave the values set above as they are.
    LogCapture log;
    animator->Play("Fly");
    animator->Play("Idle", 1);  // Idle is on layer 0 only
    animator->Play("Idle", 7);
    animator->SetBool("Speed", true);  // a float
    animator->SetFloat("Walk", 3);     // a bool
    animator->SetTrigger("Jump");      // unknown
    // NaN is refused even though the parameter exists and has the right type, so "Speed" stays at
    // 2.
    animator->SetFloat("Speed", std::numeric_limits<float>::quiet_NaN());
    animator->SetLayerWeight(2, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 8);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Fly"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "char_01"));
    EXPECT_EQ(Clip(), "Walk");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2);
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_EQ(animator->GetCurrentClipName(1), "");
    EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(5).empty());
}

TEST_F(AnimatorTest, PrefabFieldsLoadTheControllerBeforeAnyHook) {
    // Registration comes before InstantiateNode, which has to find the component behind the type
    // name "Animator".
    RegisterAnimComponents();
    nlohmann::json node = nlohmann::json::parse(R"({
        "name": "coin",
        "active": false,
        "components": [{"type": "Animator", "controller": "Anim/fixture_character", "speed": 2,
                        "updateMode": "UnscaledTime"}]
    })");
    SceneObject* coin = engine.resources().InstantiateNode(node, engine.scene(), nullptr, "test");
    ASSERT_NE(coin, nullptr);
    auto* a = coin->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controller(), "Anim/fixture_character");
    EXPECT_EQ(a->GetCurrentClipName(0), "Idle") << "an inactive object's Animator is in its default state";
    // Played on an inactive object, this state must still be current after SetActive, since
    // activation does not rebind.
    a->Play("jump_1_start");
    coin->SetActive(true);
    // Game time stands still from here on, so only an Animator on unscaled time can advance: 0.2 s
    // at speed 2 is 0.4 s of a 0.5 s clip, or 0.8.
    engine.time().SetTimeScale(0);
    Run(0.2f);
    EXPECT_NEAR(a->GetCurrentNormalizedTime(0), 0.2f * 2 / 0.5f, 1e-4f) << "unscaled time at speed 2";

    LogCapture log;
    Animator* missing = engine.scene().CreateObject("laser")->AddComponent<Animator>();
    // A failed load leaves the Animator with no layers. The later SetBool, Play and frames must
    // get through that state, and the clip query returns an empty string.
    EXPECT_FALSE(missing->SetController("Anim/none"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Anim/none"));
    EXPECT_EQ(missing->GetCurrentClipName(0), "");
    missing->SetBool("Walk", true);
    missing->Play("Idle");
    Run(0.1f);
    EXPECT_EQ(missing->layerCount(), 0);
}
