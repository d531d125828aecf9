/*
 * From a hook at the frame's UIEvents stage, fits the UI roots to the screen, settles waiting
 * element positions, then turns the frame's pointer events into calls on handler components.
 * Update passes the events one by one to Process, which hit-tests the overlay canvases from the
 * top down and drives Hover, Press and Release. These share data_, the record handlers receive,
 * along with pressed_ and hover_. Objects that must outlast a handler call are held as handles,
 * since a handler may destroy them. Canvases are listed in back-to-front order, which the hit test
 * walks in reverse.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/DesignResolution.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"

namespace fw {

namespace {

/// Sibling indices from the scene root down to `t`: lexicographic order is hierarchy order.
std::vector<int> HierarchyKey(Transform* t) {
    // A parent's key is a prefix of its child's, so the parent sorts first: {0, 2} comes before
    // {0, 2, 1}.
    std::vector<int> key;
    for (; t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

// Takes null, because a registered handle may have died. Nested canvases are left out here, as the
// tree walks reach them through their root canvas.
bool Usable(Canvas* c) {
    return c && c->isActiveAndEnabled() && c->isRootCanvas();
}

// Depth-first from the last child to the first, with the object's own graphics tested last, so
// what is drawn later wins. With overlapping children A and B in that order, B is hit. Checking
// activeSelf is enough because the walk comes down through the parents.
SceneObject* RaycastTree(Transform* t, const Vector2& p) {
    SceneObject* o = t->gameObject();
    if (o->IsDestroyed() || !o->activeSelf()) return nullptr;
    // An enabled group that does not block raycasts takes its whole subtree out of the hit test,
    // not just its own object.
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts()) return nullptr;
    const auto& kids = t->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (SceneObject* hit = RaycastTree(*it, p)) return hit;
    for (Graphic* g : o->GetComponents<Graphic>())
        if (g->Raycast(p)) return o;
    return nullptr;
}

// Parents come before children and siblings go in order, the reverse of RaycastTree, so a caller
// drawing in this order puts the hit-test winner on top.
void WalkGraphics(Transform* t, const std::function<void(Graphic*)>& fn) {
    SceneObject* o = t->gameObject();
    if (o->IsDestroyed() || !o->activeSelf()) return;
    for (Graphic* g : o->GetComponents<Graphic>())
        if (g->enabled()) fn(g);
    auto kids = t->children();  // fn may not change the tree, but a copy keeps this safe
    for (Transform* ch : kids) WalkGraphics(ch, fn);
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
    RegisterComponents();
    // The callback captures this, so the destructor has to remove the hook.
    hook_ = engine_.AddHook(FrameStage::UIEvents, [this] { Update(); });
}

UISystem::~UISystem() {
    engine_.RemoveHook(hook_);
}

UISystem& UISystem::Current() {
    return Engine::Current().Service<UISystem>();
}

void UISystem::RegisterComponents() {
    // One flag for the whole process: a second UISystem finds the types already registered.
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<UIRoot>("UIRoot");
}

// ---- canvases and the root

void UISystem::RegisterCanvas(Canvas* canvas) {
    Handle<Canvas> h(canvas);
    // Registering the same canvas again changes nothing.
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
}

void UISystem::UnregisterCanvas(Canvas* canvas) {
    Handle<Canvas> h(canvas);
    // Handles whose canvas has died are swept out on the same pass.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Handle<Canvas>& c) { return c == h || !c; }),
                    canvases_.end());
}

void UISystem::RegisterRoot(UIRoot* root) {
    Handle<UIRoot> h(root);
    if (std::find(roots_.begin(), roots_.end(), h) == roots_.end()) roots_.push_back(h);
}

void UISystem::UnregisterRoot(UIRoot* root) {
    Handle<UIRoot> h(root);
    roots_.erase(
        std::remove_if(roots_.begin(), roots_.end(), [&](const Handle<UIRoot>& r) { return r == h || !r; }),
        roots_.end());
}

// The earliest registered root that is still alive; later ones count only once it is gone.
UIRoot* UISystem::root() const {
    for (const auto& r : roots_)
        if (UIRoot* p = r.Get()) return p;
    return nullptr;
}

Vector2 UISystem::CanvasSize() const {
    if (UIRoot* r = root()) return r->canvasSize();
    return kDesignResolution;
}

std::vector<Canvas*> UISystem::OverlayCanvases() {
    std::vector<std::pair<std::vector<int>, Canvas*>> list;
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        if (Usable(c) && c->renderMode() == CanvasRenderMode::Overlay)
            list.emplace_back(HierarchyKey(c->transform()), c);
    }
    // Lower sorting order first, hierarchy order on ties: canvases with orders 1, 0, 0 end with
    // the 1, which is therefore on top.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder() != b.second->sortingOrder())
            return a.second->sortingOrder() < b.second->sortingOrder();
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (auto& e : list) out.push_back(e.second);
    return out;
}

std::vector<Canvas*> UISystem::WorldCanvases() {
    std::vector<std::pair<std::vector<int>, Canvas*>> list;
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        if (Usable(c) && c->renderMode() == CanvasRenderMode::World)
            list.emplace_back(HierarchyKey(c->transform()), c);
    }
    // World canvases are ordered by hierarchy alone; sortingOrder plays no part.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    for (auto& e : list) out.push_back(e.second);
    return out;
}

void UISystem::ForEachGraphic(Canvas* canvas, const std::function<void(Graphic*)>& fn) {
    // WalkGraphics looks only at activeSelf from the canvas down, so an inactive ancestor above
    // the canvas must be caught here.
    if (!canvas || !canvas->gameObject()->activeInHierarchy()) return;
    WalkGraphics(canvas->transform(), fn);
}

// Roots go first, so that waiting elements are placed against parents already sized for the
// current screen.
void UISystem::ApplyRoot() {
    for (const auto& r : roots_)
        if (UIRoot* p = r.Get()) p->Apply(engine_.screenSize());
    RectTransform::ValidateAllPending();
}

std::optional<Vector2> UISystem::ScreenCenterOf(const std::string& path) {
    UIRoot* r = root();
    if (!r || path.empty()) return std::nullopt;
    // Brings the layout up to date, so the answer fits the current screen size even before this
    // frame's Update.
    ApplyRoot();
    Transform* t = r->transform()->Find(path);
    if (!t) return std::nullopt;
    Vector3 c;
    // The transform sits at the pivot, not the middle: with pivot (0, 0) and size 100 x 100 the
    // centre is 50 units away on both axes.
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
        c = rt->worldCenter();
    else
        c = t->position();
    return Vector2{c.x, c.y};
}

// ---- pointer

SceneObject* UISystem::Raycast(const Vector2& p) {
    auto canvases = OverlayCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (SceneObject* hit = RaycastTree((*it)->transform(), p)) return hit;
    return nullptr;
}

void UISystem::Update() {
    // Must precede the events, so that hit tests see rectangles for the current screen size.
    ApplyRoot();
    // The events are copied: a handler may queue input for the next frame.
    std::vector<PointerEvent> events = engine_.input().frameEvents();
    for (const auto& e : events) Process(e);
}

void UISystem::Process(const PointerEvent& e) {
    SceneObject* hit = Raycast(e.position);
    overUI_ = hit != nullptr;
    // Computed before the position is overwritten: a move from x = 100 to 110 gives 10. The first
    // event has nothing to compare with and gives zero.
    data_.delta = hasPosition_ ? e.position - data_.position : Vector2{};
    data_.position = e.position;
    hasPosition_ = true;
    data_.pointerCurrentRaycast = Handle<SceneObject>(hit);
    // Hover runs handlers that may destroy the hit object; reading the handle again afterwards
    // then gives null instead of a dangling pointer.
    Handle<SceneObject> hitHandle(hit);
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            // A second press without a release ends the first one without a click.
            if (pressed_) {
                data_.eligibleForClick = false;
                // The old press target still gets its PointerUp.
                Release(nullptr);
            }
            Hover(hitHandle.Get());
            Press(hitHandle.Get());
            break;
        case PointerEvent::Kind::Move:
            Hover(hitHandle.Get());
            // An event without movement sends no drag. Dragging leaves eligibleForClick alone, so
            // a release on the pressed handler still clicks unless a handler clears the flag.
            if (pressed_ && data_.delta != Vector2{}) {
                if (SceneObject* d = data_.pointerDrag.Get()) {
                    data_.dragging = true;
                    Execute(d, EventTriggerType::Drag);
                }
            }
            break;
        case PointerEvent::Kind::Up:
            // Enter and exit are delivered before the up and click of the same event.
            Hover(hitHandle.Get());
            if (pressed_) Release(hitHandle.Get());
            break;
    }
}

void UISystem::Press(SceneObject* hit) {
    pressed_ = true;
    data_.delta = {};
    data_.pressPosition = data_.position;
    data_.rawPointerPress = Handle<SceneObject>(hit);
    // Set before PointerDown is sent, so a down handler can clear it to suppress the click.
    data_.eligibleForClick = true;
    data_.dragging = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    // A press on empty space still counts as a press until its release, but has no target for up,
    // click or drag.
    if (!hit) return;
    Handle<SceneObject> h(hit);
    SceneObject* handler = ExecuteHierarchy(hit, EventTriggerType::PointerDown);
    // With no PointerDown handler up the chain, the click handler takes the press, so an object
    // handling only clicks can still be clicked.
    if (!handler) handler = HandlerOf(h.Get(), EventTriggerType::PointerClick);
    data_.pointerPress = Handle<SceneObject>(handler);
    data_.pointerDrag = Handle<SceneObject>(HandlerOf(h.Get(), EventTriggerType::Drag));
}

void UISystem::Release(SceneObject* hit) {
    pressed_ = false;
    Handle<SceneObject> hitHandle(hit);
    Handle<SceneObject> press = data_.pointerPress;
    if (SceneObject* p = press.Get()) Execute(p, EventTriggerType::PointerUp);
    // Looked up after the release handlers ran: one may have closed what was under the pointer.
    SceneObject* clickHandler = HandlerOf(hitHandle.Get(), EventTriggerType::PointerClick);
    // The click handler must be the very object that took the press. If a child took PointerDown
    // and only its parent handles clicks, the two differ and no click is sent.
    if (data_.eligibleForClick && clickHandler && press.Get() == clickHandler)
        Execute(clickHandler, EventTriggerType::PointerClick);
    // Cleared only after the handlers ran, so they still see the data of the press they are
    // ending.
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
}

void UISystem::Hover(SceneObject* hit) {
    SceneObject* old = hover_.Get();
    if (old == hit) return;
    // The nearest object above both keeps the pointer: it gets neither exit nor enter.
    Transform* common = nullptr;
    // Climbs from the new object to the first one that also contains the old. Going from Panel/A
    // to Panel/B finds Panel, so only A exits and B enters.
    if (old && hit)
        for (Transform* t = hit->transform(); t && !common; t = t->parent())
            if (old->transform()->IsChildOf(t)) common = t;
    // Both chains are collected before a handler runs, since handlers may re-parent or destroy
    // objects. Each runs from the innermost object outwards.
    std::vector<Handle<SceneObject>> exits, enters;
    for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent())
        exits.emplace_back(t->gameObject());
    for (Transform* t = hit ? hit->transform() : nullptr; t && t != common; t = t->parent())
        enters.emplace_back(t->gameObject());
    // Updated before the calls, so exit handlers already see the new object in pointerEnter.
    hover_ = Handle<SceneObject>(hit);
    data_.pointerEnter = hover_;
    for (auto& h : exits)
        if (SceneObject* o = h.Get()) Execute(o, EventTriggerType::PointerExit);
    for (auto& h : enters)
        if (SceneObject* o = h.Get()) Execute(o, EventTriggerType::PointerEnter);
}

// Finds the nearest object, starting with o itself, that has an enabled component for this type.
// Checking o's active state covers its ancestors too.
SceneObject* UISystem::HandlerOf(SceneObject* o, EventTriggerType type) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    for (Transform* t = o->transform(); t; t = t->parent())
        for (PointerHandler* h : t->gameObject()->GetComponents<PointerHandler>())
            if (h->isActiveAndEnabled() && h->HandlesPointer(type)) return t->gameObject();
    return nullptr;
}

bool UISystem::Execute(SceneObject* o, EventTriggerType type) {
    if (!o) return false;
    Handle<SceneObject> target(o);
    // Handles to the components present at the start: one added by a handler during the loop waits
    // for the next event.
    std::vector<Handle<Component>> handlers;
    for (PointerHandler* h : o->GetComponents<PointerHandler>()) handlers.emplace_back(h);
    bool any = false;
    for (auto& hh : handlers) {
        SceneObject* live = target.Get();
        // Tested before each call: a handler that destroys or deactivates the object ends
        // delivery, while a component that is gone or disabled is merely skipped below.
        if (!live || !live->activeInHierarchy()) break;
        auto* h = static_cast<PointerHandler*>(hh.Get());
        if (!h || !h->isActiveAndEnabled() || !h->HandlesPointer(type)) continue;
        h->OnPointer(type, data_);
        any = true;
    }
    return any;
}

// Only the nearest handling object receives the event; ancestors beyond it do not.
SceneObject* UISystem::ExecuteHierarchy(SceneObject* o, EventTriggerType type) {
    SceneObject* h = HandlerOf(o, type);
    if (h) Execute(h, type);
    return h;
}

}  // namespace fw
