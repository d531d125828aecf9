#pragma once
// A UI text: a string drawn in the element's rectangle with a size, a colour and an alignment.
// "\n" breaks lines; the renderer wraps long lines at the rectangle's width.
//
// Prefab fields, besides Graphic's: "text", "fontSize" (canvas units, int), "alignment"
// ("UpperLeft", "UpperCenter", ..., "MiddleCenter", ..., "LowerRight"). Texts are raycast targets
// unless "raycastTarget" is false, like the platform's texts.

#include <string>

#include "engine/ui/Graphic.h"

namespace fw {

/// Where text sits in its rectangle (the platform's numbering, upper left 0 to lower right 8).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    Text() : Graphic(true) {}

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    /// Glyph height in canvas units (at least 1).
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s < 1 ? 1 : s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }

    void Load(const nlohmann::json& fields) override;

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace fw
