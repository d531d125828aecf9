#pragma once
// The UI service of an engine: the canvases in draw order, the UI root's fit to the screen, the
// hit test of the pointer against the UI, and the delivery of pointer events.
//
// Every frame, at FrameStage::UIEvents, it fits the UI root to Engine::screenSize(), applies the
// pending positions of newly made prefab elements, and replays the frame's pointer events
// (Input::frameEvents) in order. Each event is hit-tested against the raycast targets of the
// active overlay canvases: the topmost one wins (the canvas drawn last, then within it the element
// drawn last: later siblings over earlier ones, children over their parent). Events go to the hit
// element or, when it takes no events of that kind, to its nearest ancestor that does:
//   - down: PointerDown to the handler of the hit; the press belongs to that handler (or, when
//     nothing takes PointerDown, to the click handler); the drag handler is found at the same time;
//   - move while pressed: Drag to the drag handler;
//   - up: PointerUp to the press's handler, then PointerClick when the release hits the same
//     click handler;
//   - any event: PointerExit/PointerEnter when the element under the pointer changes.
// A press outside every raycast target reaches nothing. Nothing is delivered to an object that is
// no longer active (or was destroyed) when its turn comes, also when an earlier handler of the
// same event deactivated it.
//
// The renderer walks OverlayCanvases() (and WorldCanvases()) and, for each, ForEachGraphic().

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Listener.h"
#include "engine/ui/PointerEvents.h"

namespace fw {

class Canvas;
class Graphic;
class UIRoot;

class UISystem : public EngineService {
  public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    /// The UI service of the current engine (created on first use).
    static UISystem& Current();
    /// Registers the UI component types ("RectTransform", "Canvas", "CanvasGroup", "Image",
    /// "Text", "Button", "EventTrigger", "GridLayoutGroup", "UIRoot") with the component registry;
    /// idempotent.
    static void RegisterComponents();

    // ---- canvases and the root

    /// Active root canvases drawn over the 3D view, in draw order (first drawn first).
    std::vector<Canvas*> OverlayCanvases();
    /// Active root world-space canvases, in hierarchy order.
    std::vector<Canvas*> WorldCanvases();
    /// Calls `fn` for every enabled graphic on an active object below `canvas`, in draw order
    /// (parents before children, siblings in order).
    static void ForEachGraphic(Canvas* canvas, const std::function<void(Graphic*)>& fn);
    /// The UI root (the first one made that still lives); null when none exists.
    UIRoot* root() const;
    /// The canvas size in canvas units under the UI root (the design box fitted to the screen); the design
    /// resolution when there is no root.
    Vector2 CanvasSize() const;
    /// Screen point (pixels from the bottom left) of the centre of the element at `path` below the
    /// UI root ("NormalPanel/Win_X/Root/btnClose"); empty when there is no root or no such object.
    /// Inactive elements have a centre too; whether a tap there hits anything is the hit test's
    /// business.
    std::optional<Vector2> ScreenCenterOf(const std::string& path);

    // ---- pointer

    /// The topmost raycast target at a screen point (pixels from the bottom left); null when the
    /// point is over no UI element.
    SceneObject* Raycast(const Vector2& screenPoint);
    /// Whether the last pointer event of this frame (or the latest before) hit a UI element.
    bool IsPointerOverUI() const { return overUI_; }
    /// The state of the primary pointer as the handlers see it.
    const PointerEventData& pointer() const { return data_; }

    /// Called after every button click (a tap or Button::Press), before the button's own
    /// listeners: the place for a click sound.
    ListenerList<>& onAnyClick() { return onAnyClick_; }

    /// Runs the per-frame pass (the stage hook calls it).
    void Update();

    // Called by the components themselves.
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    void RegisterRoot(UIRoot* root);
    void UnregisterRoot(UIRoot* root);

  private:
    void ApplyRoot();
    void Process(const PointerEvent& e);
    void Press(SceneObject* hit);
    void Release(SceneObject* hit);
    void Hover(SceneObject* hit);
    /// Delivers to the handlers of `o` that take `type`; true when one took it.
    bool Execute(SceneObject* o, EventTriggerType type);
    /// `o` or its nearest active ancestor with an enabled handler of `type`; null when none.
    static SceneObject* HandlerOf(SceneObject* o, EventTriggerType type);
    /// Delivers to HandlerOf(o, type) and returns it.
    SceneObject* ExecuteHierarchy(SceneObject* o, EventTriggerType type);

    Engine& engine_;
    int hook_ = 0;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<UIRoot>> roots_;
    PointerEventData data_;
    bool pressed_ = false;
    bool hasPosition_ = false;
    bool overUI_ = false;
    Handle<SceneObject> hover_;
    ListenerList<> onAnyClick_;
};

}  // namespace fw
