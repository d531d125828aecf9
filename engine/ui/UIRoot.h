#pragma once
// The UI root: scales the canvases below it from the design resolution to the screen.
//
// The design box (`referenceResolution`, 750 x 1334) is scaled to fit the screen: the canvas is
// 750 units wide and taller on a screen narrower than 750:1334 (a phone held upright), 1334 units
// high and wider on a wider screen (a tablet, a landscape window); the root's transform maps canvas units to
// screen pixels with the origin at the bottom left, so world positions of elements under it are screen
// pixels. The root's RectTransform takes the canvas size; its canvases ("NormalPanel", "ModalPanel",
// "TipsPanel", "SystemPanel" in the game's root asset) stretch over it.
//
// Prefab fields: "referenceResolution" ([w, h]).

#include <nlohmann/json_fwd.hpp>

#include "engine/core/DesignResolution.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace fw {

class UIRoot : public Component {
  public:
    /// The design resolution in canvas units (750 x 1334).
    Vector2 referenceResolution() const { return reference_; }
    /// The canvas size in canvas units for the last applied screen size.
    Vector2 canvasSize() const { return canvasSize_; }
    /// Screen pixels per canvas unit for the last applied screen size.
    float scaleFactor() const { return scale_; }

    /// Fits the root to a screen of `screenPixels`; elements keep their anchored positions when
    /// the canvas size changes. Sizes of 0 or less are ignored.
    void Apply(const Vector2& screenPixels);

    void Load(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    Vector2 reference_ = kDesignResolution;
    Vector2 canvasSize_;
    Vector2 appliedScreen_;
    float scale_ = 1;
};

}  // namespace fw
