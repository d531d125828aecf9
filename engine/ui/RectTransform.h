#pragma once
// The layout of a UI element: a rectangle placed in its parent's rectangle by anchors, a pivot,
// an anchored position and a size delta, as UI systems of this kind describe it.
//
// Units are canvas units (the design resolution 750 x 1334 fitted to the screen under the UI root).
// The element's pivot sits at its transform's local position, so world positions of UI objects
// work as for any scene object, and under the UI root they are screen pixels.
//
// The transform's local position is the one stored position; the anchored position is derived
// from it and the parent's rectangle. When the parent's size changes (a new screen size, a size
// delta or anchors set, a re-parenting), the element moves with its anchors so that its anchored
// position stays what it was. A re-parented element therefore keeps its anchored position; set a
// world position after re-parenting when that is what must be kept.
//
// Prefab fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" (arrays of two
// numbers). The anchored position of a prefab element (0, 0 unless given) is applied once the
// element sits in its tree (when it awakes, is re-parented or is first asked, and at the latest in
// the next UI pass); the node's own "position" then only gives the depth. An element whose parent
// has no RectTransform keeps the node's position unless "anchoredPosition" is given.

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace fw {

/// An axis-aligned rectangle: lower-left corner (x, y) and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Lower and left edges included, upper and right edges excluded.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

class RectTransform : public Component {
  public:
    RectTransform();

    /// Lower-left anchor as a fraction of the parent's rectangle (0..1 on each axis).
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& a);
    /// Upper-right anchor as a fraction of the parent's rectangle.
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& a);
    /// The point of the own rectangle that sits at the local position, as a fraction (0..1).
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& p);
    /// Size beyond the anchors' span, canvas units (equals the size when both anchors coincide).
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& s);
    /// Pivot position relative to the anchors' reference point, in parent canvas units.
    Vector2 anchoredPosition();
    void SetAnchoredPosition(const Vector2& p);

    /// Width and height in own canvas units: parent size x anchor span + sizeDelta.
    Vector2 size() const;
    /// The own rectangle in local coordinates (relative to the pivot).
    Rect rect() const;
    /// The rectangle's corners in world coordinates (screen pixels under the UI root): lower left,
    /// upper left, upper right, lower right.
    void GetWorldCorners(Vector3 out[4]);
    /// The rectangle's centre in world coordinates.
    Vector3 worldCenter();
    /// Whether a world point (screen pixels under the UI root, z ignored) lies in the rectangle.
    /// False when the element is scaled to nothing on an axis.
    bool ContainsWorldPoint(const Vector2& p);

    /// Applies a pending prefab position and follows changes of the parent's size (see above).
    /// Layout code calls it; getters and setters call it themselves.
    void Validate();
    /// Validate() on this element and every RectTransform below it, inactive ones included.
    void ValidateSubtree();
    /// Applies the pending positions of every prefab element made so far (the UI pass does this).
    static void ValidateAllPending();

    void Load(const nlohmann::json& fields) override;
    void Awake() override { Validate(); }
    void OnTransformParentChanged() override { Validate(); }

    /// The RectTransform of the object's parent; null at a root or under a plain object.
    RectTransform* parentRect() const;

  private:
    Vector2 AnchorOffset() const;
    void AnchorsChanged();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 pendingAnchored_;     // the prefab's anchored position until applied
    bool pending_ = false;        // a prefab anchored position waits to be applied
    bool anchoredGiven_ = false;  // the prefab named its anchored position
    bool valid_ = false;          // appliedOffset_ holds the offset the local position was made for
    Vector2 appliedOffset_;       // anchors' reference point in the parent when last validated
};

}  // namespace fw
