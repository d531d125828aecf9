/*
 * Passes physics contacts and activation on to the subscriber lists that views fill, usually
 * through SubscribeEnter. The three contact callbacks share Forward, which drops null and self
 * contacts before it invokes the list.
 */
#include "game/objects/TriggerProxy.h"

#include <memory>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

void TriggerProxy::RemoveAll(const void* owner) {
    EnterGO.RemoveAll(owner);
    StayGO.RemoveAll(owner);
    ExitGO.RemoveAll(owner);
    OnEnableGO.RemoveAll(owner);
}

fw::SceneObject* TriggerProxy::Other(fw::Collider* other) const {
    fw::SceneObject* o = other ? other->gameObject() : nullptr;
    // A missing collider and a contact with the own object both come out as null, so Forward needs
    // one test for the two.
    return o == gameObject() ? nullptr : o;
}

void TriggerProxy::Forward(TriggerEvent<fw::SceneObject*>& list, fw::Collider* other) {
    fw::SceneObject* o = Other(other);
    if (!o || list.empty()) return;
    // A subscriber may tear the level down; the component stays alive until the call returns.
    std::shared_ptr<fw::Component> keep = SharedFromThis();
    list.Invoke(o);
}

void TriggerProxy::OnEnable() {
    // Held for the same reason as in Forward: a subscriber may release this component while its
    // list is still being walked.
    std::shared_ptr<fw::Component> keep = SharedFromThis();
    OnEnableGO.Invoke();
}

void TriggerProxy::OnTriggerEnter(fw::Collider* other) {
    Forward(EnterGO, other);
}

void TriggerProxy::OnTriggerStay(fw::Collider* other) {
    Forward(StayGO, other);
}

void TriggerProxy::OnTriggerExit(fw::Collider* other) {
    Forward(ExitGO, other);
}

TriggerProxy* TriggerProxy::SubscribeEnter(fw::SceneObject* o, const void* owner,
                                           std::function<void(fw::SceneObject*)> fn, const char* who,
                                           const char* consequence) {
    TriggerProxy* tp = o ? o->GetComponent<TriggerProxy>() : nullptr;
    if (tp)
        tp->EnterGO.Add(owner, std::move(fn));
    else
        fw::Log::ErrorF("{}: {} has no TriggerProxy; {}", who, o ? o->name() : std::string("<none>"),
                        consequence);
    return tp;
}
