/*
 * Provides the single UI root and finds the canvases on it. Create returns the registered root if
 * there is one, otherwise instantiates the asset, and builds a root in code when that registers
 * nothing. Both ways meet in Awake, which claims the shared instance_ and looks the canvases up by
 * child name, so those children must exist before it runs.
 */
#include "game/util/UIRootTwoD.h"

#include "engine/core/DesignResolution.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"

namespace {

// A missing child is logged and gives an empty handle; a child that lacks a Canvas is not logged
// here.
fw::Handle<fw::Canvas> CanvasAt(fw::Transform* root, const char* name) {
    fw::Transform* t = root->Find(name);
    if (!t) {
        fw::Log::ErrorF("UIRootTwoD: the root has no canvas \"{}\"", name);
        return {};
    }
    return fw::Handle<fw::Canvas>(t->gameObject()->GetComponent<fw::Canvas>());
}

// The root built in code when the asset is unusable: the four canvases over the whole screen.
fw::SceneObject* BuiltInRoot(fw::Engine& e) {
    fw::SceneObject* root = e.scene().CreateObject("UIRoot");
    // Kept inactive until the canvases stand, because Awake searches for them by name; activation
    // comes last, after UIRootTwoD is added.
    root->SetActive(false);
    root->SetLayer(5);
    root->AddComponent<fw::RectTransform>();
    root->AddComponent<fw::UIRoot>();
    // The orders come out as 0, 10, 20 and 30, following the list, so SystemPanel has the highest.
    int order = 0;
    for (const char* n : {"NormalPanel", "ModalPanel", "TipsPanel", "SystemPanel"}) {
        fw::SceneObject* c = e.scene().CreateObject(n, root->transform());
        c->SetLayer(5);
        auto* r = c->AddComponent<fw::RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({1, 1});
        r->SetSizeDelta({0, 0});
        c->AddComponent<fw::Canvas>()->SetSortingOrder(order);
        order += 10;
    }
    root->AddComponent<UIRootTwoD>();
    root->SetActive(true);
    return root;
}

}  // namespace

UIRootTwoD* UIRootTwoD::Create() {
    if (UIRootTwoD* r = Instance()) return r;
    fw::Engine& e = fw::Engine::Current();
    auto pf = e.resources().LoadPrefab("ui/UIRoot");
    if (pf) {
        fw::SceneObject* o = e.resources().Instantiate(pf.get(), e.scene(), nullptr);
        if (o && !o->GetComponent<UIRootTwoD>()) {
            fw::Log::Error("ui/UIRoot carries no UIRootTwoD; the built-in UI root is used");
            e.scene().Destroy(o);
        }
    } else {
        fw::Log::Error("ui/UIRoot is missing; the built-in UI root is used");
    }
    // Asking for the instance instead of testing the prefab covers a missing asset, a failed
    // instantiation and an asset without the component with one condition.
    if (!Instance()) BuiltInRoot(e);
    return Instance();
}

void UIRootTwoD::Awake() {
    // A second root destroys its own object and leaves before touching instance_, so the first one
    // stays registered.
    if (Instance()) {
        fw::Log::Info(" UIRoot2D Already Awaked !!! ");
        gameObject()->scene()->Destroy(gameObject());
        return;
    }
    instance_ = fw::Handle<UIRootTwoD>(this);
    fw::Transform* t = transform();
    normalCanvas = CanvasAt(t, "NormalPanel");
    modalCanvas = CanvasAt(t, "ModalPanel");
    tipCanvas = CanvasAt(t, "TipsPanel");
    systemCanvas = CanvasAt(t, "SystemPanel");
    gameObject()->DontDestroyOnLoad();
}

fw::Vector2 UIRootTwoD::NormalCanvasSize() const {
    if (fw::Canvas* c = normalCanvas.Get()) return c->size();
    return fw::kDesignResolution;
}
