#pragma once
// Shared set-up of the physics tests: an engine with its world, builders for the usual objects,
// and a probe component that records every contact hook it receives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace fwtest {

/// One contact hook as a probe saw it.
struct ContactRecord {
    long step;                // world step count when it was called
    std::string receiver;     // name of the probe's object
    std::string kind;         // "enter", "stay", "exit", "collision"
    std::string other;        // name of the other collider's object
    fw::Collision collision;  // for "collision"
};

/// Records each hook into a shared list; `onHook` runs after recording (fault injection).
struct ContactProbe : fw::Component {
    std::vector<ContactRecord>* log = nullptr;
    fw::PhysicsWorld* world = nullptr;
    std::function<void(const ContactRecord&, fw::Collider*)> onHook;

    void Record(const char* kind, fw::Collider* other, const fw::Collision* c = nullptr) {
        ContactRecord r{
            world->stepCount(), gameObject()->name(), kind, other ? other->gameObject()->name() : "?", {}};
        if (c) r.collision = *c;
        log->push_back(r);
        if (onHook) onHook(r, other);
    }
    void OnTriggerEnter(fw::Collider* o) override { Record("enter", o); }
    void OnTriggerStay(fw::Collider* o) override { Record("stay", o); }
    void OnTriggerExit(fw::Collider* o) override { Record("exit", o); }
    void OnCollisionEnter(const fw::Collision& c) override { Record("collision", c.collider, &c); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    std::vector<ContactRecord> log;  // first member: outlives the engine's teardown
    fw::Engine engine;
    fw::Scene& scene = engine.scene();
    fw::PhysicsWorld& world = engine.Service<fw::PhysicsWorld>();

    fw::SceneObject* Object(const std::string& name, fw::Vector3 pos, fw::Transform* parent = nullptr) {
        fw::SceneObject* o = scene.CreateObject(name, parent);
        o->transform()->SetPosition(pos);
        return o;
    }
    ContactProbe* Probe(fw::SceneObject* o) {
        auto* p = o->AddComponent<ContactProbe>();
        p->log = &log;
        p->world = &world;
        return p;
    }
    fw::BoxCollider* Box(fw::SceneObject* o, fw::Vector3 size, bool trigger = false) {
        auto* b = o->AddComponent<fw::BoxCollider>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return b;
    }
    fw::SphereCollider* Sphere(fw::SceneObject* o, float radius, bool trigger = false) {
        auto* s = o->AddComponent<fw::SphereCollider>();
        s->SetRadius(radius);
        s->SetIsTrigger(trigger);
        return s;
    }
    /// A dynamic body without gravity (it keeps whatever velocity it is given).
    fw::Rigidbody* Floating(fw::SceneObject* o) {
        auto* rb = o->AddComponent<fw::Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetFreezeRotation(true);
        return rb;
    }
    /// A static floor whose top face is at height `top`, `size` wide on x and z, centred on (x, z).
    fw::SceneObject* Floor(const std::string& name, float top, float x = 0, float z = 0, float size = 20) {
        fw::SceneObject* o = Object(name, {x, top - 0.5f, z});
        Box(o, {size, 1, size});
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    /// Records of `kind` heard by `receiver` (any kind/receiver when empty).
    std::vector<ContactRecord> Heard(const std::string& receiver, const std::string& kind = "") const {
        std::vector<ContactRecord> out;
        for (const auto& r : log)
            if ((receiver.empty() || r.receiver == receiver) && (kind.empty() || r.kind == kind))
                out.push_back(r);
        return out;
    }
};

}  // namespace fwtest
