#pragma once
// Simple vector icons described in an atlas file and rasterised at load: circles, rings,
// rounded rectangles, polygons and thick lines in icon pixels (origin at the top left, y down),
// painted in order with 4 x 4 samples per pixel.
//
//   {"size": [64, 64], "shapes": [
//      {"type": "circle", "center": [32, 32], "radius": 30, "color": "#F5C400"},
//      {"type": "ring", "center": [32, 32], "radius": 24, "width": 4, "color": "#C79A00"},
//      {"type": "rect", "min": [8, 8], "max": [56, 56], "radius": 6, "color": "#FFFFFF"},
//      {"type": "polygon", "points": [[10, 50], [32, 10], [54, 50]], "color": "#FF0000"},
//      {"type": "line", "from": [16, 16], "to": [48, 48], "width": 6, "color": "#000000"}]}

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Image.h"

namespace fw {

/// Rasterises one icon description; bad shapes are error lines naming `source` and are skipped.
/// An invalid image when the size is missing or not in 1..1024.
Image RasteriseIcon(const nlohmann::json& icon, const std::string& source);

}  // namespace fw
