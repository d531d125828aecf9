// One physics step of a level-sized world through the engine's physics layer, against bare
// Bullet stepping the same world in the same run.
//
// The world: 150 static boxes (floor tiles, walls, pillars) under a level object, 30 static
// triggers, one dynamic capsule walking back and forth through a row of the triggers, and one
// character controller standing in another. Our layer's step includes reading the scene, writing
// the capsule back, gathering the contacts and calling a counting component on every object
// involved. The bare world is built with the same shapes, flags, groups and masks and runs the
// same velocity pattern; it only steps.
//
// At the end the medians of both and their ratio are printed (goal: ours <= 2 x bare).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace {

using fw::Vector3;

// Sizes are full edge lengths, not half extents: OurWorld hands them straight to SetSize, while
// BareWorld halves them for Bullet.
struct BoxSpec {
    Vector3 center, size;
    bool trigger;
};

// 100 floor tiles + 20 border walls + 30 pillars = 150 solids; 10 triggers on the capsule's
// path, 20 elsewhere = 30 triggers.
std::vector<BoxSpec> LevelBoxes() {
    std::vector<BoxSpec> out;
    // Tile centres run from -9 to 9 in steps of 2 and each tile is 2 wide, so the floor covers -10
    // to 10 without gaps. Centre height -0.5 with thickness 1 puts its top at y = 0, the level the
    // walls, pillars and triggers stand on.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) out.push_back({{-9.0f + 2 * i, -0.5f, -9.0f + 2 * j}, {2, 1, 2}, false});
    // Five 4-unit pieces centred on -8, -4, 0, 4 and 8 close each side. At 10.25 with a half
    // thickness of 0.25, their inner faces meet the floor's edge at 10.
    for (int i = 0; i < 5; ++i) {
        float c = -8.0f + 4 * i;
        out.push_back({{c, 1, -10.25f}, {4, 2, 0.5f}, false});
        out.push_back({{c, 1, 10.25f}, {4, 2, 0.5f}, false});
        out.push_back({{-10.25f, 1, c}, {0.5f, 2, 4}, false});
        out.push_back({{10.25f, 1, c}, {0.5f, 2, 4}, false});
    }
    // Five rows of six pillars: rows 0 to 2 stand at z = -7, -5.5 and -4, rows 3 and 4 at z = 3
    // and 4.5, which leaves the capsule's line at z = 0 free. For i = 20, i % 6 = 2 gives x = -1.5
    // and i / 6 = 3 gives z = 3. The row arithmetic relies on integer division.
    for (int i = 0; i < 30; ++i) {
        float x = -7.5f + 3 * static_cast<float>(i % 6);
        float z = (i / 6 < 3 ? -7.0f : 3.0f) + 1.5f * static_cast<float>(i / 6 % 3);
        out.push_back({{x, 0.5f, z}, {0.6f, 1, 0.6f}, false});
    }
    for (int i = 0; i < 10; ++i) out.push_back({{-7.2f + 1.6f * i, 1, 0}, {0.8f, 2, 2}, true});
    // Five columns (x = -8 to 8) by four rows (z = -2 to -5). i = 8 lands at x = 4, z = -3, the
    // trigger the controller stands in, so moving this grid means moving kControllerAt too.
    for (int i = 0; i < 20; ++i)
        out.push_back({{-8.0f + 4 * static_cast<float>(i % 5), 1, -2.0f - 1.0f * static_cast<float>(i / 5)},
                       {1, 2, 0.6f},
                       true});
    return out;
}

constexpr Vector3 kCapsuleStart{-8, 0, 0};
constexpr Vector3 kControllerAt{4, 0.01f, -3.0f};  // standing in one of the triggers
constexpr float kStep = 0.02f;

// The capsule walks at 4 units per second, turning every 3.5 s: it crosses all path triggers.
float WalkSpeed(long step) {
    // Integer division picks the leg: steps 0 to 174 walk towards +x, 175 to 349 back. A leg is
    // 175 * 0.02 s * 4 = 14 units, so the walk repeats over the same stretch however many
    // iterations the benchmark runs.
    return (step / 175) % 2 == 0 ? 4.0f : -4.0f;
}

struct Counter : fw::Component {
    // Must be set before the first step, because the callbacks write through it without a null
    // check.
    long* events = nullptr;
    void OnTriggerEnter(fw::Collider*) override { ++*events; }
    void OnTriggerStay(fw::Collider*) override { ++*events; }
    void OnTriggerExit(fw::Collider*) override { ++*events; }
    void OnCollisionEnter(const fw::Collision&) override { ++*events; }
};

// --- our layer ----------------------------------------------------------------------------------

struct OurWorld {
    fw::Engine engine;
    // Initialised from engine, so it has to stay declared after it.
    fw::PhysicsWorld& world = engine.Service<fw::PhysicsWorld>();
    fw::Rigidbody* capsule = nullptr;
    long events = 0;

    OurWorld() {
        fw::Scene& scene = engine.scene();
        fw::SceneObject* level = scene.CreateObject("Level");
        fw::SceneObject* solids = scene.CreateObject("Solids", level->transform());
        fw::SceneObject* triggers = scene.CreateObject("Triggers", level->transform());
        int n = 0;
        for (const BoxSpec& b : LevelBoxes()) {
            fw::SceneObject* o =
                scene.CreateObject("box" + std::to_string(n++), (b.trigger ? triggers : solids)->transform());
            o->transform()->SetPosition(b.center);
            auto* c = o->AddComponent<fw::BoxCollider>();
            c->SetSize(b.size);
            c->SetIsTrigger(b.trigger);
            // Solids get no counter; a contact with one is counted only by the counter on the
            // other object.
            if (b.trigger) o->AddComponent<Counter>()->events = &events;
        }
        fw::SceneObject* hero = scene.CreateObject("Char");
        hero->transform()->SetPosition(kCapsuleStart);
        capsule = hero->AddComponent<fw::Rigidbody>();
        capsule->SetFreezeRotation(true);
        auto* cap = hero->AddComponent<fw::CapsuleCollider>();
        cap->SetRadius(0.4f);
        cap->SetCenter({0, 1, 0});
        hero->AddComponent<Counter>()->events = &events;
        fw::SceneObject* figure = scene.CreateObject("Figure");
        // The object's origin is raised by 1, the same centre height the bare world gives its
        // kinematic capsule.
        figure->transform()->SetPosition(kControllerAt + Vector3{0, 1, 0});
        figure->AddComponent<fw::CharacterController>();
        figure->AddComponent<Counter>()->events = &events;
        // One step is taken here so that first-step work stays out of the timed loop; BareWorld's
        // constructor does likewise.
        world.Step(kStep);
    }
    void Step() {
        Vector3 v = capsule->velocity();
        // Only the walking direction is imposed. The vertical speed is read back and kept, so
        // gravity and floor contact still decide it.
        capsule->SetVelocity({WalkSpeed(world.stepCount()), v.y, 0});
        world.Step(kStep);
    }
};

// --- bare Bullet --------------------------------------------------------------------------------

struct BareWorld {
    // The same groups and masks as the engine's layer (see engine/physics/detail/WorldImpl.cpp).
    enum { S = 1, D = 2, K = 4, TS = 8 };
    // The world keeps pointers to the four members before it, so they must be declared first and
    // be destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> capsule;
    long steps = 0;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bounding boxes are refreshed for active objects only. The static boxes are added as
        // ISLAND_SLEEPING, so they cost nothing here per step.
        world.setForceUpdateAllAabbs(false);
        for (const BoxSpec& b : LevelBoxes()) {
            btVector3 half(b.size.x / 2, b.size.y / 2, b.size.z / 2);
            auto* shape = new btBoxShape(half);
            shapes.emplace_back(shape);
            // The margin is capped at half the smallest half extent so it cannot swallow a thin
            // box. The thinnest here, a wall with 0.25, would allow 0.125, so 0.04 applies
            // throughout.
            shape->setMargin(std::min(0.04f, 0.5f * std::min({half.x(), half.y(), half.z()})));
            // Bullet makes a pair only if each side's mask accepts the other's group. Static boxes
            // therefore never pair with each other, and the controller (K) meets triggers but not
            // solids.
            Add(shape, btVector3(b.center.x, b.center.y, b.center.z),
                btCollisionObject::CF_STATIC_OBJECT |
                    (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0),
                b.trigger ? TS : S, b.trigger ? (D | K) : D, ISLAND_SLEEPING);
        }
        auto* cc = new btCapsuleShape(0.5f, 1.0f);
        shapes.emplace_back(cc);
        Add(cc, btVector3(kControllerAt.x, kControllerAt.y + 1, kControllerAt.z),
            btCollisionObject::CF_KINEMATIC_OBJECT, K, D | TS, DISABLE_DEACTIVATION);

        // Bullet's height is the cylinder part alone: 1.2 plus two caps of 0.4 makes 2 units.
        auto* cap = new btCapsuleShape(0.4f, 1.2f);
        shapes.emplace_back(cap);
        // The compound lifts the capsule by 1 so that the body's origin is at its feet, like the
        // engine object's. It doesn't own its child, which shapes keeps alive.
        compound = std::make_unique<btCompoundShape>(true, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)), cap);
        btVector3 inertia;
        compound->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, compound.get(), inertia);
        ci.m_startWorldTransform.setOrigin(btVector3(kCapsuleStart.x, kCapsuleStart.y, kCapsuleStart.z));
        // Bullet multiplies the two friction values, so zero here lets the capsule slide over the
        // floor without being slowed.
        ci.m_friction = 0;
        capsule = std::make_unique<btRigidBody>(ci);
        // Blocks all rotation, the counterpart of SetFreezeRotation in OurWorld.
        capsule->setAngularFactor(btVector3(0, 0, 0));
        world.addRigidBody(capsule.get(), D, S | D | K | TS);
        capsule->forceActivationState(DISABLE_DEACTIVATION);
        Step();
    }
    // The objects are declared after the world and so are destroyed before it; they must be taken
    // out first, or the world would be left with dangling pointers.
    ~BareWorld() {
        world.removeRigidBody(capsule.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    // The world and the object hold plain pointers: objects keeps the collision object alive, and
    // the caller must have stored the shape in shapes.
    void Add(btCollisionShape* shape, const btVector3& at, int flags, int group, int mask, int activation) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(flags);
        world.addCollisionObject(o.get(), group, mask);
        o->forceActivationState(activation);
        objects.push_back(std::move(o));
    }
    void Step() {
        btVector3 v = capsule->getLinearVelocity();
        capsule->setLinearVelocity(btVector3(WalkSpeed(steps), v.y(), 0));
        // With zero substeps Bullet advances exactly one step of the given length, without
        // accumulating or interpolating time.
        world.stepSimulation(kStep, 0, kStep);
        ++steps;
    }
};

void BM_PhysicsStep_Engine(benchmark::State& state) {
    OurWorld w;
    for (auto _ : state) w.Step();
    state.counters["colliders"] = static_cast<double>(w.world.colliderCount());
    // Both numbers include the constructor's step, so the average is consistent.
    state.counters["events/step"] = static_cast<double>(w.events) / static_cast<double>(w.world.stepCount());
}
BENCHMARK(BM_PhysicsStep_Engine)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
    BareWorld w;
    for (auto _ : state) w.Step();
    // Expected to be 182: 180 boxes, the controller and the capsule.
    state.counters["objects"] = static_cast<double>(w.world.getNumCollisionObjects());
}
BENCHMARK(BM_PhysicsStep_BareBullet)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Prints the usual table, then the two medians and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Keyed by the bare function name, without the repetition suffix, which is what Finalize
        // looks up. The time comes in the benchmark's own unit, so the "us" printed there holds
        // only while both benchmarks use kMicrosecond.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ours = medians_.find("BM_PhysicsStep_Engine");
        auto bare = medians_.find("BM_PhysicsStep_BareBullet");
        // A filter on the command line can leave one benchmark out; then no ratio is printed.
        if (ours == medians_.end() || bare == medians_.end() || bare->second <= 0) return;
        std::printf("\nmedian step: engine layer %.2f us, bare Bullet %.2f us, ratio %.2f (goal <= 2)\n",
                    ours->second, bare->second, ours->second / bare->second);
    }

  private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
