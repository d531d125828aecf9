/*
 * Runs particle systems inside an Engine in fixed steps of 0.05 seconds and checks play state,
 * particle counts, motion, seeding and activation. Most tests take settings from Burst, change
 * what they examine, pass them to Make, call Play and let Run advance the engine. The expected
 * numbers follow from duration, lifetime and rate, with margins of a frame or two because emission
 * and ageing happen in whole frames.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/particles/ParticleSystem.h"

using namespace fw;

namespace {

constexpr float kFrame = 0.05f;

class ParticleSystemTest : public ::testing::Test {
  protected:
    // A stopped, empty system with the given settings.
    ParticleSystem* Make(const ParticleSettings& s, const char* name = "fx") {
        // The object is active, so the new system may already be playing with its default
        // settings. It is stopped, and cleared by the second argument, before the settings are
        // replaced.
        ParticleSystem* ps = engine.scene().CreateObject(name)->AddComponent<ParticleSystem>();
        ps->Stop(false, true);
        ps->settings() = s;
        return ps;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.6 seconds means 12 frames even if the division
        // gives slightly less than 12.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Frame(kFrame);
    }
    Engine engine;
};

// The fixed seed keeps the outcome independent of the engine's random numbers; a seed of 0 makes
// the system depend on them.
ParticleSettings Burst(int count, float lifetime, float duration, bool loop = false) {
    ParticleSettings s;
    s.burstCount = count;
    s.rateOverTime = 0;
    s.startLifetime = lifetime;
    s.duration = duration;
    s.loop = loop;
    s.randomSeed = 7;
    return s;
}

}  // namespace

TEST_F(ParticleSystemTest, NonLoopingSystemPlaysUntilItsCycleAndLastParticleAreOver) {
    struct Case {
        const char* what;
        float duration, lifetime, rate;
        int burst;
        float end;  // seconds after Play when isPlaying turns false
    };
    // The end is the later of the cycle's end and the last particle's death. With a rate, emission
    // goes on until 1.0 and the last particle lives 0.5 longer, giving 1.5. A burst comes at the
    // start, so a lifetime of 1.2 outlasts a cycle of 0.5, while one of 0.3 is over before the
    // cycle of 1.0.
    for (Case c : {Case{"rate: duration + lifetime", 1.0f, 0.5f, 20, 0, 1.5f},
                   Case{"burst outlives the cycle", 0.5f, 1.2f, 0, 12, 1.2f},
                   Case{"burst dies first: the cycle", 1.0f, 0.3f, 0, 12, 1.0f},
                   Case{"nothing emitted: the cycle", 0.8f, 2.0f, 0, 0, 0.8f}}) {
        ParticleSettings s = Burst(c.burst, c.lifetime, c.duration);
        s.rateOverTime = c.rate;
        ParticleSystem* ps = Make(s);
        ps->Play();
        Run(c.end - 0.1f);
        EXPECT_TRUE(ps->isPlaying()) << c.what;
        // Emission ends with the cycle, not with the last particle: the first case is checked at
        // 1.4, past its duration of 1.0, and the third at 0.9, still inside it.
        EXPECT_EQ(ps->isEmitting(), c.end - 0.1f < c.duration) << c.what;
        Run(0.2f);
        EXPECT_FALSE(ps->isPlaying()) << c.what;
        EXPECT_EQ(ps->particleCount(), 0) << c.what;
        EXPECT_FALSE(ps->IsAlive()) << c.what;
    }
    // A steady rate keeps rate x lifetime particles alive.
    ParticleSettings s = Burst(0, 0.5f, 5);
    s.rateOverTime = 40;
    ParticleSystem* ps = Make(s);
    ps->Play();
    Run(1.0f);
    // 40 per second times 0.5 seconds is 20; the margin of 2 is what one frame emits.
    EXPECT_NEAR(ps->particleCount(), 20, 2);
}

TEST_F(ParticleSystemTest, LoopingPlaysOnAndStopLetsParticlesDieUnlessCleared) {
    ParticleSystem* ps = Make(Burst(5, 0.4f, 0.5f, true));
    ps->Play();
    Run(2.8f);  // five and a half cycles: a burst each cycle, each dead before the next
    EXPECT_TRUE(ps->isPlaying());
    // At 2.8 seconds the sixth cycle is 0.3 old, so its burst is alive and the fifth one is gone.
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Play();
    EXPECT_GT(ps->time(), 0.1f) << "Play on a playing system does not restart it";
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0) << "stopped: the last burst lived out, nothing new";
    ps->Play();
    // Gives the clearing Stop a fresh burst to remove.
    Run(0.1f);
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, SimulationIsRepeatableAndMovesParticlesByTheirSettings) {
    // Builds a new engine for each call, so the runs share no random state and differ only by the
    // two seeds.
    auto snapshot = [](uint32_t engineSeed, uint32_t systemSeed) {
        Engine e;
        e.random().Seed(engineSeed);
        ParticleSettings s = Burst(30, 2, 1);
        s.randomSeed = systemSeed;
        s.startSpeed = ParticleRange(1, 4);
        s.startSize = ParticleRange(0.1f, 0.3f);
        s.startColors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
        s.shape = ParticleShape::Sphere;
        ParticleSystem* ps = e.scene().CreateObject("fx_Confetti")->AddComponent<ParticleSystem>();
        ps->Stop(false, true);
        ps->settings() = s;
        ps->Play();
        for (int i = 0; i < 10; ++i) e.Frame(kFrame);
        // The deduced return type is a value, so the caller gets a copy that outlives the local
        // engine.
        return ps->particles();
    };
    auto same = [](const std::vector<Particle>& a, const std::vector<Particle>& b) {
        if (a.size() != b.size()) return false;
        // Compares exactly, without a tolerance: equal seeds must give equal numbers.
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].position != b[i].position || a[i].color != b[i].color || a[i].size != b[i].size)
                return false;
        return true;
    };
    auto a = snapshot(11, 0);
    EXPECT_EQ(a.size(), 30u);
    EXPECT_TRUE(same(a, snapshot(11, 0))) << "same engine seed, same particles";
    EXPECT_FALSE(same(a, snapshot(12, 0)));
    EXPECT_TRUE(same(snapshot(11, 99), snapshot(12, 99))) << "a fixed seed ignores the engine's";

    // Straight drop under gravity from a point emitter, colour and size blending over life.
    ParticleSettings s = Burst(1, 1.0f, 2);
    // A point emitter with no start speed leaves gravity as the only motion.
    s.shape = ParticleShape::Point;
    s.startSpeed = 0;
    s.gravityModifier = 1;
    s.startColor = Color(1, 1, 1, 1);
    s.endColor = Color(1, 0, 0, 0);
    s.endSizeScale = 3;
    s.simulationSpace = ParticleSimulationSpace::World;
    ParticleSystem* ps = Make(s, "fx_WaterSplash");
    ps->transform()->SetPosition({2, 5, 0});
    ps->Play();
    Run(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    float t = p.age;
    EXPECT_NEAR(t, 0.45f, 1e-4f) << "emitted at the end of the first frame";
    // A fall added up frame by frame can differ from the exact curve by about 0.5 x 9.81 x 0.45 x
    // 0.05 = 0.11, hence the margin of 0.15.
    EXPECT_NEAR(ps->WorldPosition(p).y, 5 - 0.5f * 9.81f * t * t, 0.15f);
    // The lifetime is 1, so age equals the fraction lived: at 0.45 green is 0.55 and size, growing
    // from 1 to 3, is 1.9.
    EXPECT_NEAR(p.color.g, 1 - t, 1e-4f);
    EXPECT_NEAR(p.size, 1 + 2 * t, 1e-4f);
    // No frame runs between this move and the check, so the result depends on WorldPosition alone.
    ps->transform()->SetPosition({-3, 5, 0});
    EXPECT_FLOAT_EQ(ps->WorldPosition(ps->particles()[0]).x, 2) << "world space: left behind";

    s.simulationSpace = ParticleSimulationSpace::Local;
    ParticleSystem* trail = Make(s, "fx_SpeedTrail");
    trail->transform()->SetPosition({2, 5, 0});
    trail->Play();
    Run(0.1f);
    ASSERT_EQ(trail->particleCount(), 1);
    trail->transform()->SetPosition({-3, 5, 0});
    EXPECT_FLOAT_EQ(trail->WorldPosition(trail->particles()[0]).x, -3) << "local space: moves along";
}

TEST_F(ParticleSystemTest, PlayOnAwakeReplaysEachActivationAndPlayReachesChildren) {
    // Needed before InstantiateNode can resolve the type "ParticleSystem".
    RegisterParticleComponents();
    nlohmann::json node = nlohmann::json::parse(R"({
        "name": "fx_coinCollect", "active": false,
        "components": [{"type": "ParticleSystem", "duration": 0.5, "loop": false, "burstCount": 8,
                        "rateOverTime": 0, "startLifetime": [0.2, 0.4], "startColor": "#FFD700",
                        "randomSeed": 3}],
        "children": [{"name": "glow", "components": [{"type": "ParticleSystem", "playOnAwake": false,
                                                     "loop": true, "rateOverTime": 20}]}]
    })");
    SceneObject* fx = engine.resources().InstantiateNode(node, engine.scene(), nullptr, "test");
    ASSERT_NE(fx, nullptr);
    auto* ps = fx->GetComponent<ParticleSystem>();
    auto* glow = fx->transform()->Find("glow")->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(ps->isPlaying()) << "an inactive pooled effect waits";
    fx->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(glow->isPlaying());
    Run(0.1f);
    // The shortest lifetime is 0.2, so the whole burst is still alive after 0.1 seconds.
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_NEAR(ps->particles()[0].color.g, 215 / 255.0f, 1e-6f);
    // Brings the total to 0.7, past the cycle of 0.5 and the longest lifetime of 0.4.
    Run(0.6f);
    EXPECT_FALSE(ps->isPlaying());

    fx->SetActive(false);
    fx->SetActive(true);
    EXPECT_TRUE(ps->isPlaying()) << "handed out again, it replays";
    // The parent is already playing and does not restart, but the call still reaches glow, which
    // activation alone left stopped.
    ps->Play();
    EXPECT_TRUE(glow->isPlaying()) << "Play reaches child systems";
    Run(0.2f);
    EXPECT_GT(glow->particleCount(), 0);
    // Only the parent is switched off; the child system has to react as well.
    fx->SetActive(false);
    EXPECT_FALSE(glow->isPlaying());
    EXPECT_EQ(glow->particleCount(), 0) << "deactivation stops and clears";
}
