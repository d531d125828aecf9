#pragma once
// Vector icons of a sprite group's atlas.json (content/Atlas/README.md), rasterised when first
// drawn: circles, rings, rounded rectangles, polygons and thick lines in icon pixels with the
// origin at the lower left, painted in order with 4 x 4 samples per icon pixel (2 x 2 per pixel
// when rasterised at 2x or more).
//
//   {"size": [64, 64], "shapes": [
//      {"type": "circle", "center": [32, 32], "radius": 30, "color": "#F5C400"},
//      {"type": "ring", "center": [32, 32], "radius": 30, "width": 4, "color": "#C79A00"},
//      {"type": "rect", "rect": [8, 8, 48, 48], "radius": 6, "color": "#FFFFFF"},
//      {"type": "polygon", "points": [[10, 10], [54, 10], [32, 54]], "color": "#FF0000"},
//      {"type": "line", "from": [16, 16], "to": [48, 48], "width": 6, "color": "#000000"}]}
// "size" defaults to 64 x 64; "ring" radius is the outer edge; polygons fill by the even-odd rule.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Bitmap.h"

namespace fw {

/// Rasterises one icon description at `scale` pixels per icon pixel (1..8), top row first; bad
/// shapes are error lines naming `source` and are skipped. An invalid image when the description
/// is not an object or its size is not in 1..1024.
Bitmap RasteriseIcon(const nlohmann::json& icon, const std::string& source, int scale = 1);

}  // namespace fw
