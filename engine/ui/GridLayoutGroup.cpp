/*
 * Places active children in grid cells, with CellPosition doing the arithmetic for Arrange.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace fw {

void GridLayoutGroup::Load(const nlohmann::json& j) {
    ReadField(j, "cellSize", cellSize);
    ReadField(j, "spacing", spacing);
    ReadField(j, "columns", columns);
    ReadField(j, "paddingTop", paddingTop);
}

Vector2 GridLayoutGroup::CellPosition(int index) const {
    const int cols = std::max(1, columns);
    const int row = index / cols;
    const int col = index % cols;
    // Always the width of a full row, so a short last row starts at the left column instead of
    // being centred.
    const float width = cols * cellSize.x + (cols - 1) * spacing.x;
    const float x = -width * 0.5f + cellSize.x * 0.5f + col * (cellSize.x + spacing.x);
    // Gives the cell's centre, negative because rows run downwards. With 100 by 100 cells, spacing
    // 10 by 10, three columns and no padding, index 4 is row 1, column 1, at (0, -160).
    const float y = -(paddingTop + cellSize.y * 0.5f + row * (cellSize.y + spacing.y));
    return {x, y};
}

void GridLayoutGroup::Arrange() {
    if (!gameObject()->GetComponent<RectTransform>()) return;
    int index = 0;
    for (Transform* child : transform()->children()) {
        if (!child->gameObject()->activeSelf()) continue;
        auto* rt = child->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        rt->SetAnchorMin({0.5f, 1.0f});
        rt->SetAnchorMax({0.5f, 1.0f});
        rt->SetSizeDelta(cellSize);
        // The index advances only for placed children, so skipped ones leave no gap.
        rt->SetAnchoredPosition(CellPosition(index++));
    }
}

}  // namespace fw
