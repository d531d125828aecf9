#pragma once
// Lays the active children of a UI element out as a grid of equal cells, row by row from the top,
// the rows centred across the element's width. Hidden children take no cell, so a list that hides
// its extra entries closes up. Children are placed by anchoring them to the element's top centre;
// their own size is set to the cell size.
//
// The layout runs every frame (Update) and whenever Arrange() is called, so cells added, shown or
// hidden by code are in place before the next hit test when the code arranges at once.
//
// Prefab fields: "cellSize" [w, h], "spacing" [x, y] (canvas units), "columns" (int, at least 1),
// "paddingTop" (canvas units from the element's top to the first row).

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace fw {

class GridLayoutGroup : public Component {
  public:
    Vector2 cellSize{100, 100};  // each cell's size, canvas units
    Vector2 spacing{0, 0};       // gap between columns (x) and rows (y), canvas units
    int columns = 1;             // cells per row (values below 1 read as 1)
    float paddingTop = 0;        // canvas units above the first row

    void Load(const nlohmann::json& fields) override;
    void Update() override { Arrange(); }
    /// Places every active child now; nothing when the element has no RectTransform.
    void Arrange();
    /// The anchored position (relative to the element's top centre, canvas units) of cell
    /// `index` (row-major, from 0).
    Vector2 CellPosition(int index) const;
};

}  // namespace fw
