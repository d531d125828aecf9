#pragma once
// Small builders for UI trees in tests.

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

namespace uitest {

/// An element under `parent` with point anchors at `anchor`, its pivot at `pos` from them.
inline fw::SceneObject* MakeRect(fw::Engine& e, const char* name, fw::Transform* parent, fw::Vector2 pos,
                                 fw::Vector2 size, fw::Vector2 anchor = {0.5f, 0.5f}) {
    fw::SceneObject* o = e.scene().CreateObject(name, parent);
    auto* r = o->AddComponent<fw::RectTransform>();
    r->SetAnchorMin(anchor);
    r->SetAnchorMax(anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return o;
}

/// An element stretched over its parent.
inline fw::SceneObject* Stretch(fw::Engine& e, const char* name, fw::Transform* parent) {
    fw::SceneObject* o = e.scene().CreateObject(name, parent);
    auto* r = o->AddComponent<fw::RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetSizeDelta({0, 0});
    r->SetAnchoredPosition({0, 0});
    return o;
}

/// A UI root with one overlay canvas per name, sorting orders 0, 10, 20 ...
struct Root {
    fw::SceneObject* root = nullptr;
    std::vector<fw::SceneObject*> canvases;
};
inline Root MakeRoot(fw::Engine& e, std::initializer_list<const char*> canvasNames) {
    Root r;
    r.root = e.scene().CreateObject("UIRoot");
    r.root->AddComponent<fw::RectTransform>();
    r.root->AddComponent<fw::UIRoot>();
    int order = 0;
    for (const char* n : canvasNames) {
        fw::SceneObject* c = Stretch(e, n, r.root->transform());
        c->AddComponent<fw::Canvas>()->SetSortingOrder(order);
        order += 10;
        r.canvases.push_back(c);
    }
    return r;
}

inline fw::Image* AddImage(fw::SceneObject* o) {
    return o->AddComponent<fw::Image>();
}

}  // namespace uitest
