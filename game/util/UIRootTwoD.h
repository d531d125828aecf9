#pragma once
// The persistent UI root of the game: a component on the root object of the asset "ui/UIRoot",
// next to the engine's UIRoot, holding the four canvases windows are placed on.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"

class UIRootTwoD : public fw::Component {
  public:
    /// The single root; null until one has awoken.
    static UIRootTwoD* Instance() { return instance_.Get(); }
    /// The root, made from the asset "ui/UIRoot" when none exists (a built-in root with the four
    /// canvases, and an error line, when the asset is missing or has no UIRootTwoD).
    static UIRootTwoD* Create();

    fw::Handle<fw::Canvas> normalCanvas;  // child "NormalPanel": normal windows
    fw::Handle<fw::Canvas> modalCanvas;   // child "ModalPanel": modal windows
    fw::Handle<fw::Canvas> tipCanvas;     // child "TipsPanel": tips
    fw::Handle<fw::Canvas> systemCanvas;  // child "SystemPanel": system windows, coin fly effects

    /// The size of normalCanvas in canvas units (for screen-to-canvas conversions); the design
    /// resolution when the canvas is missing.
    fw::Vector2 NormalCanvasSize() const;

    void Awake() override;

  private:
    static inline fw::Handle<UIRootTwoD> instance_;
};
