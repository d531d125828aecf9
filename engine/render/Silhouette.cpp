/*
 * Reads the silhouette's colour from the component's JSON fields.
 */
#include "engine/render/Silhouette.h"

#include "engine/scene/JsonFields.h"

namespace fw {

void Silhouette::Load(const nlohmann::json& j) {
    ReadField(j, "color", color);
}

}  // namespace fw
