/*
 * Loads a canvas's settings and keeps it registered with the UI system from Awake to OnDestroy.
 * Its size comes from the RectTransform on the same object.
 */
#include "engine/ui/Canvas.h"

#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace fw {

void Canvas::Load(const nlohmann::json& j) {
    ReadField(j, "sortingOrder", sortingOrder_);
    std::string mode;
    // A missing field leaves the current mode alone; only an unknown name falls back to Overlay.
    if (ReadField(j, "renderMode", mode)) {
        if (mode == "Overlay") {
            renderMode_ = CanvasRenderMode::Overlay;
        } else if (mode == "World") {
            renderMode_ = CanvasRenderMode::World;
        } else {
            Log::ErrorF("Canvas: unknown renderMode \"{}\"; Overlay used", mode);
            renderMode_ = CanvasRenderMode::Overlay;
        }
    }
}

Vector2 Canvas::size() const {
    if (auto* r = gameObject()->GetComponent<RectTransform>()) return r->size();
    return {};
}

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so the canvas does not count itself. A disabled canvas above
    // still counts.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    if (Engine* e = Engine::TryCurrent()) {
        e->Service<UISystem>().RegisterCanvas(this);
        registered_ = true;
    }
}

void Canvas::OnDestroy() {
    // Without an engine at Awake nothing was registered, so there is nothing to undo.
    if (!registered_) return;
    if (Engine* e = Engine::TryCurrent())
        if (UISystem* ui = e->FindService<UISystem>()) ui->UnregisterCanvas(this);
}

}  // namespace fw
