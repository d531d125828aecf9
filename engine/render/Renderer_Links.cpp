// Where the renderer reads other engine modules: animators (poses), bodies (blob shadows), UI
// objects (drawn in the UI pass) and particle systems.
#include "engine/render/Renderer_local.h"
#include "engine/scene/SceneObject.h"

namespace fw::render {

namespace {

bool HasComponentNamed(const SceneObject* o, const char* type) {
    for (const auto& c : o->components())
        if (!c->IsDestroyed() && c->TypeName() == type) return true;
    return false;
}

}  // namespace

bool HasAnimator(const SceneObject* o) { return HasComponentNamed(o, "Animator"); }

bool AnimatorPoseMatrix(SceneObject* o, Mat4& pose, bool& visible) {
    (void)o;
    pose = Mat4::Identity();
    visible = true;
    return false;
}

bool HasBody(const SceneObject* o) {
    return HasComponentNamed(o, "Rigidbody") || HasComponentNamed(o, "CharacterController");
}

bool IsUIObject(const SceneObject* o) {
    return HasComponentNamed(o, "RectTransform") || HasComponentNamed(o, "Canvas");
}

void CollectParticles(Engine& engine, std::vector<ParticleInstance>& out) {
    (void)engine;
    (void)out;
}

}  // namespace fw::render
