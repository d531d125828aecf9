#pragma once
// Keeps an object in sight behind the level: the opaque meshes of this object and everything
// below it are drawn as usual and, where something in front hides them, once more as a flat
// see-through silhouette in `color`. Parts of the object never silhouette each other (a stencil
// mark keeps the object's own visible pixels).
//
// Content: {"type": "Silhouette", "color": "#RRGGBBAA"} (the alpha is the silhouette's opacity).

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace fw {

class Silhouette : public Component {
  public:
    Color color{0.18f, 0.36f, 0.72f, 0.55f};  // flat colour and opacity behind occluders

    void Load(const nlohmann::json& fields) override;
};

}  // namespace fw
