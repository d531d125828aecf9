#pragma once
// A canvas: the root of a tree of UI elements that is drawn and hit-tested as one layer.
//
// Overlay canvases are drawn over the 3D view: their elements' world coordinates are screen
// pixels (the UI root scales its canvases to the screen). Among overlay canvases the one with the
// higher sorting order is drawn later (on top); equal orders go by hierarchy order. World canvases
// (a progress ring over a character) are drawn in the 3D view at their transform and take no
// pointer events. A canvas below another canvas is drawn as part of the outer one.
//
// Prefab fields: "sortingOrder" (int), "renderMode" ("Overlay" or "World").

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace fw {

enum class CanvasRenderMode { Overlay, World };

class Canvas : public Component {
  public:
    /// Draw order among overlay canvases; higher is drawn later (on top).
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    CanvasRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode m) { renderMode_ = m; }
    /// The canvas's own size in canvas units (its RectTransform's size; zero without one).
    Vector2 size() const;
    /// True when no ancestor carries a canvas (such a canvas is drawn on its own).
    bool isRootCanvas() const;

    void Load(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    int sortingOrder_ = 0;
    CanvasRenderMode renderMode_ = CanvasRenderMode::Overlay;
    bool registered_ = false;
};

}  // namespace fw
