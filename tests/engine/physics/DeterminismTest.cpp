// Ten seconds of a small level, run twice in fresh engines, give bit-identical states and
// contact streams.

#include <cstring>

#include "PhysicsFixture.h"
#include "engine/scene/SceneObject.h"

using namespace fw;
using namespace fwtest;

namespace {

// Builds one small level in a fresh engine, drives a walking hero and a gliding figure for 600
// frames, and folds positions, velocities and angles into a running hash. The contact log is
// folded in afterwards, in the order it was recorded. The test does this twice and compares the
// results, so a single differing bit or a reordered contact should change the hash.
struct RunResult {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    size_t contacts = 0;
    size_t collisions = 0;
    float travelled = 0;

    void Mix(const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        // Each byte is mixed into the result of all earlier ones, so order counts as well as
        // content. Floats go in as bytes, hence 0.0 and -0.0 differ here though they compare
        // equal.
        for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    }
    void Mix(const Vector3& v) { Mix(&v, sizeof v); }
    void Mix(const std::string& s) { Mix(s.data(), s.size()); }
};

RunResult RunLevel() {
    // Declared before the engine so that it is destroyed after it: the probes keep a pointer to
    // this list.
    std::vector<ContactRecord> log;
    Engine engine;
    Scene& scene = engine.scene();
    PhysicsWorld& world = engine.Service<PhysicsWorld>();
    auto make = [&](const std::string& name, Vector3 pos, Vector3 size, bool trigger) {
        SceneObject* o = scene.CreateObject(name);
        o->transform()->SetPosition(pos);
        auto* b = o->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        auto* p = o->AddComponent<ContactProbe>();
        p->log = &log;
        p->world = &world;
        return o;
    };
    // The floor's top face is at y = -0.5 + 0.5 = 0; the walls' inner faces are at 6 - 0.25 =
    // 5.75.
    make("floor", {0, -0.5f, 0}, {12, 1, 12}, false);
    make("wallN", {0, 1, 6}, {12, 2, 0.5f}, false);
    make("wallS", {0, 1, -6}, {12, 2, 0.5f}, false);
    make("wallE", {6, 1, 0}, {0.5f, 2, 12}, false);
    make("wallW", {-6, 1, 0}, {0.5f, 2, 12}, false);
    make("block", {2, 0.5f, 2}, {1, 1, 1}, false);
    make("step", {-2, 0.25f, -1}, {2, 0.5f, 2}, false);
    make("coin", {1, 0.5f, -3}, {1, 1, 1}, true);
    make("door", {-3, 1, 3}, {2, 2, 1}, true);

    SceneObject* hero = scene.CreateObject("hero");
    auto* rb = hero->AddComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    auto* cap = hero->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.4f);
    cap->SetCenter({0, 1, 0});
    auto* heroProbe = hero->AddComponent<ContactProbe>();
    heroProbe->log = &log;
    heroProbe->world = &world;

    // The crate, figure and sensor carry no probe, so the log can name them only as the other
    // party.
    SceneObject* crate = scene.CreateObject("crate");
    crate->transform()->SetPosition({0.5f, 3, 1.5f});
    crate->transform()->SetEulerAngles({20, 30, 10});
    crate->AddComponent<Rigidbody>()->SetMass(3);
    crate->AddComponent<BoxCollider>();

    SceneObject* figure = scene.CreateObject("figure");
    figure->transform()->SetPosition({-4, 1.02f, -4});
    auto* cc = figure->AddComponent<CharacterController>();
    SceneObject* sensor = scene.CreateObject("sensor", figure->transform());
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);

    RunResult out;
    Vector3 last = hero->transform()->position();
    for (int frame = 0; frame < 600; ++frame) {
        // Integer division holds a heading for 45 frames, then turns it by 1.3 radians: frames 0
        // to 44 use 0, frames 45 to 89 use 1.3.
        float a = static_cast<float>(frame / 45) * 1.3f;
        Vector3 v = rb->velocity();
        rb->SetVelocity({3 * std::cos(a), v.y, 3 * std::sin(a)});
        cc->Move(Vector3{std::sin(a * 0.7f), -0.5f, std::cos(a * 0.7f)} * 0.05f);
        engine.Frame(1.0f / 60);
        Vector3 p = hero->transform()->position();
        // Sums the path frame by frame, since a walk that turns may end near its start.
        out.travelled += Vector3::Distance(p, last);
        last = p;
        out.Mix(p);
        out.Mix(rb->velocity());
        out.Mix(crate->transform()->position());
        out.Mix(crate->transform()->eulerAngles());
        out.Mix(figure->transform()->position());
    }
    for (const auto& r : log) {
        out.Mix(std::to_string(r.step) + r.receiver + r.kind + r.other);
        if (r.kind == "collision") ++out.collisions;
    }
    out.contacts = log.size();
    return out;
}

}  // namespace

TEST(PhysicsDeterminismTest, TenSecondsOfASmallLevelRepeatBitForBit) {
    RunResult first = RunLevel();
    RunResult second = RunLevel();
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.contacts, second.contacts);
    // The run must have done something worth comparing: walked, bumped, crossed triggers.
    EXPECT_GT(first.travelled, 10.0f);
    // Guards against two identical runs in which nothing happened.
    EXPECT_GT(first.collisions, 2u);
    EXPECT_GT(first.contacts, 20u);
}
