#include "engine/physics/PhysicsWorld.h"

#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace fw {

namespace {
// Catch-up limit per frame: after a stall the simulation slows down rather than running a long
// burst of steps (and falling further behind).
constexpr double kMaxCatchUpSeconds = 1.0 / 3.0;
// Float frame times do not add up exactly; a step is due when this little is missing.
constexpr double kStepSlack = 1e-7;
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<detail::WorldImpl>()) {
    RegisterPhysicsComponents();
    hookId_ = engine_.AddHook(FrameStage::Physics, [this] { Tick(); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveHook(hookId_);
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Service<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->SetGravity(g);
}

void PhysicsWorld::Tick() {
    accumulator_ += engine_.time().deltaTime();
    if (accumulator_ > kMaxCatchUpSeconds) accumulator_ = kMaxCatchUpSeconds;
    // The step length is read every time: a contact callback may change it (the hit pause).
    for (;;) {
        float dt = engine_.time().fixedDeltaTime();
        if (accumulator_ + kStepSlack < dt) break;
        if (!Step(dt)) break;
        accumulator_ -= dt;
    }
    if (accumulator_ < 0) accumulator_ = 0;
}

bool PhysicsWorld::Step(float seconds) {
    if (impl_->dispatching()) {
        Log::Warning("physics: Step called from a contact callback; refused");
        return false;
    }
    if (!(seconds > 0)) {
        Log::WarningF("physics: step length {} is not positive; refused", seconds);
        return false;
    }
    impl_->Sync();
    impl_->Simulate(seconds);
    impl_->WriteBack();
    impl_->GatherContacts();
    impl_->Dispatch();
    return true;
}

long PhysicsWorld::stepCount() const {
    return impl_->steps;
}

double PhysicsWorld::pendingTime() const {
    return accumulator_;
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                           float maxDistance, int layerMask) {
    return impl_->Raycast(origin, direction, hitInfo, maxDistance, layerMask);
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->colliderCount();
}

int PhysicsWorld::MoveController(CharacterController& controller, const Vector3& motion) {
    return impl_->MoveController(controller, motion, engine_.time().deltaTime());
}

}  // namespace fw
