#pragma once
// The base of drawn UI elements (Image, Text): a colour and whether the pointer can hit it. The
// element's rectangle is its object's RectTransform; without one it is neither drawn nor hit.
//
// Prefab fields: "color" ("#RRGGBB[AA]" or [r, g, b, a]), "raycastTarget" (bool).

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace fw {

class RectTransform;

class Graphic : public Component {
  public:
    /// Tint of the element (multiplied with its sprite or glyphs), RGBA in 0..1.
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    /// Whether the pointer can hit this element (also when it is fully transparent).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    /// The element's RectTransform; null when the object has none.
    RectTransform* rectTransform() const;
    /// Whether a screen point (pixels from the bottom left, for an overlay canvas) hits this
    /// element: a raycast target, enabled on an active object, containing the point.
    bool Raycast(const Vector2& screenPoint) const;
    /// The colour's alpha times the alphas of the canvas groups above.
    float EffectiveAlpha() const;

    void Load(const nlohmann::json& fields) override;

  protected:
    Graphic(bool raycastTargetDefault) : raycastTarget_(raycastTargetDefault) {}

  private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace fw
