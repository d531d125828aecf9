#pragma once
// A UI image: a sprite (or a plain rectangle without one) tinted with the colour, optionally
// filled only partly (progress bars and rings).
//
// Prefab fields, besides Graphic's: "sprite" ("group/name", e.g. "UI/coin_08": the last part is
// the name, the rest the sprite group), "imageType" ("Simple", "Sliced", "Filled"), "fillMethod"
// ("Horizontal", "Vertical", "Radial360"), "fillAmount" (0..1), "fillOrigin" (int), "fillClockwise"
// (bool), "preserveAspect" (bool).

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace fw {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Image() : Graphic(true) {}

    /// The sprite shown; null draws a plain rectangle of the colour.
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    /// How a Filled image is cut: left to right (origin 0) or right to left (1); bottom to top (0)
    /// or top to bottom (1); radially from the origin (0 bottom, 1 right, 2 top, 3 left).
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    /// Shown part of a Filled image, 0..1 (clamped).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    /// Radial fills run clockwise when true.
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }
    /// Keep the sprite's aspect ratio inside the rectangle when drawing.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }
    /// Resizes the rectangle to the sprite's size in pixels (nothing without a sprite).
    void SetNativeSize();

    void Load(const nlohmann::json& fields) override;

  private:
    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace fw
