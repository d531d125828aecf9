// Where the renderer reads other engine modules: animators (poses), bodies (blob shadows) and UI
// objects (drawn in the UI pass).
#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PoseTable.h"
#include "engine/render/Renderer_local.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace fw::render {

bool HasAnimator(const SceneObject* o) {
    return o->GetComponent<Animator>() != nullptr;
}

bool ApplyPose(SceneObject* o, Matrix4x4& world, Matrix4x4& unposed, const Matrix4x4*& modelSpace) {
    unposed = world;
    if (!HasAnimator(o)) return true;
    modelSpace = &unposed;
    Matrix4x4 pose;
    bool visible = true;
    if (AnimatorPoseMatrix(o, pose, visible)) {
        if (!visible) return false;
        world = world * pose;
    }
    return true;
}

bool AnimatorPoseMatrix(SceneObject* o, Matrix4x4& pose, bool& visible) {
    pose = Matrix4x4::identity();
    visible = true;
    Animator* anim = o->GetComponent<Animator>();
    if (!anim || !anim->enabled() || anim->layerCount() == 0) return false;
    // The model's pose table: named by its MeshRenderer (on the animated object or the first one
    // below it).
    MeshRenderer* mr = o->GetComponent<MeshRenderer>();
    if (!mr) mr = o->GetComponentInChildren<MeshRenderer>(true);
    Engine* engine = Engine::TryCurrent();
    if (!engine) return false;
    const PoseTable& table = engine->Service<PoseLibrary>().Get(mr ? mr->poses : std::string("Default"));
    for (int layer = 0; layer < anim->layerCount(); ++layer) {
        // The base layer always counts fully, whatever weight it was given: the pose is never
        // left without a base.
        const float weight = layer == 0 ? 1.0f : anim->GetLayerWeight(layer);
        if (weight <= 0) continue;
        const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(layer);
        const Pose p = table.Evaluate(info.name, info.clip, info.normalizedTime, info.loop).Weighted(weight);
        if (!p.visible) visible = false;
        if (!p.IsIdentity()) pose = pose * PoseTable::ToMatrix(p);
    }
    return true;
}

bool HasBody(const SceneObject* o) {
    return o->GetComponent<Rigidbody>() != nullptr || o->GetComponent<CharacterController>() != nullptr;
}

bool IsUIObject(const SceneObject* o) {
    return o->GetComponent<RectTransform>() != nullptr || o->GetComponent<Canvas>() != nullptr;
}

}  // namespace fw::render
