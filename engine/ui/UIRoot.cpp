#include "engine/ui/UIRoot.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace fw {

void UIRoot::Load(const nlohmann::json& j) {
    Vector2 r = reference_;
    if (ReadField(j, "referenceResolution", r)) {
        if (r.x > 0 && r.y > 0)
            reference_ = r;
        else
            Log::Error(fmt::format("UIRoot: referenceResolution must be positive; {} x {} used", kDesignWidth,
                                   kDesignHeight));
    }
}

void UIRoot::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    if (Engine* e = Engine::TryCurrent()) {
        e->Service<UISystem>().RegisterRoot(this);
        Apply(e->screenSize());
    }
}

void UIRoot::OnDestroy() {
    if (Engine* e = Engine::TryCurrent())
        if (UISystem* ui = e->FindService<UISystem>()) ui->UnregisterRoot(this);
}

void UIRoot::Apply(const Vector2& screen) {
    if (screen.x <= 0 || screen.y <= 0) return;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    rt->Validate();
    // The whole design box fits on the screen, whichever side is short: a portrait phone narrower
    // than 750 x 1334 gets the full 750 across (taller canvas), a landscape or squarish window the
    // full 1334 up (wider canvas), so the HUD keeps its size relative to the shorter side and its
    // corners stay in the corners.
    scale_ = std::min(screen.x / reference_.x, screen.y / reference_.y);
    canvasSize_ = {screen.x / scale_, screen.y / scale_};
    Transform* t = transform();
    t->SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    t->SetLocalRotation(Quaternion::identity());
    t->SetLocalScale({scale_, scale_, 1});
    if (screen != appliedScreen_ || rt->sizeDelta() != canvasSize_) {
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(canvasSize_);
        appliedScreen_ = screen;
    }
}

}  // namespace fw
