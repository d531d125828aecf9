#include "engine/ui/RectTransform.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace fw {

namespace {
// Prefab elements whose anchored position has not been applied yet. Weak: an element destroyed
// before the next UI pass simply drops out.
std::vector<std::weak_ptr<Component>>& PendingList() {
    static std::vector<std::weak_ptr<Component>> list;
    return list;
}
}  // namespace

RectTransform::RectTransform() = default;

void RectTransform::Load(const nlohmann::json& j) {
    ReadField(j, "anchorMin", anchorMin_);
    ReadField(j, "anchorMax", anchorMax_);
    ReadField(j, "pivot", pivot_);
    ReadField(j, "sizeDelta", sizeDelta_);
    Vector2 p;
    if (ReadField(j, "anchoredPosition", p)) {
        pendingAnchored_ = p;
        anchoredGiven_ = true;
    }
    if (!pending_) {
        // A prefab element always places itself by its anchored position (0, 0 by default); the
        // node's own "position" only gives the depth.
        pending_ = true;
        valid_ = false;
        PendingList().push_back(SharedFromThis());
    }
    if (gameObject()) ValidateSubtree();  // an override on an element that already exists
}

RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    if (!t || !t->parent()) return nullptr;
    return t->parent()->gameObject()->GetComponent<RectTransform>();
}

Vector2 RectTransform::size() const {
    Vector2 span = anchorMax_ - anchorMin_;
    Vector2 ps;
    if (RectTransform* p = parentRect()) ps = p->size();
    return {ps.x * span.x + sizeDelta_.x, ps.y * span.y + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorOffset() const {
    RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    Vector2 ref{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + pr.width * ref.x, pr.y + pr.height * ref.y};
}

void RectTransform::Validate() {
    Transform* t = transform();
    if (!t) return;
    Vector2 offset = AnchorOffset();
    Vector3 lp = t->localPosition();
    if (pending_ && !anchoredGiven_ && !parentRect()) {
        // The top of a UI tree (a world canvas on a model, a window not yet on its canvas) keeps
        // the node's own position unless the prefab placed it by anchored position.
        pending_ = false;
    } else if (pending_) {
        pending_ = false;
        lp.x = pendingAnchored_.x + offset.x;
        lp.y = pendingAnchored_.y + offset.y;
        t->SetLocalPosition(lp);
    } else if (valid_ && offset != appliedOffset_) {
        lp.x += offset.x - appliedOffset_.x;
        lp.y += offset.y - appliedOffset_.y;
        t->SetLocalPosition(lp);
    }
    appliedOffset_ = offset;
    valid_ = true;
}

void RectTransform::ValidateSubtree() {
    std::vector<Transform*> stack{transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t) continue;
        if (auto* r = t->gameObject()->GetComponent<RectTransform>()) r->Validate();
        for (Transform* ch : t->children()) stack.push_back(ch);
    }
}

void RectTransform::ValidateAllPending() {
    auto list = std::move(PendingList());
    PendingList().clear();
    for (auto& w : list)
        if (auto c = w.lock())
            if (!c->IsDestroyed() && c->gameObject())
                if (auto* r = dynamic_cast<RectTransform*>(c.get())) r->Validate();
}

Vector2 RectTransform::anchoredPosition() {
    if (pending_ && !gameObject()) return pendingAnchored_;
    Validate();
    Vector3 lp = transform()->localPosition();
    return {lp.x - appliedOffset_.x, lp.y - appliedOffset_.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    if (!gameObject()) {
        pendingAnchored_ = p;
        return;
    }
    Validate();
    Vector3 lp = transform()->localPosition();
    lp.x = p.x + appliedOffset_.x;
    lp.y = p.y + appliedOffset_.y;
    transform()->SetLocalPosition(lp);
}

void RectTransform::AnchorsChanged() {
    if (gameObject()) ValidateSubtree();
}

void RectTransform::SetAnchorMin(const Vector2& a) {
    if (gameObject()) Validate();  // settle under the old anchors first
    anchorMin_ = a;
    AnchorsChanged();
}

void RectTransform::SetAnchorMax(const Vector2& a) {
    if (gameObject()) Validate();
    anchorMax_ = a;
    AnchorsChanged();
}

void RectTransform::SetPivot(const Vector2& p) {
    if (gameObject()) ValidateSubtree();
    pivot_ = p;
    AnchorsChanged();
}

void RectTransform::SetSizeDelta(const Vector2& s) {
    if (gameObject()) ValidateSubtree();
    sizeDelta_ = s;
    AnchorsChanged();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) {
    Validate();
    Rect r = rect();
    Transform* t = transform();
    out[0] = t->TransformPoint({r.x, r.y, 0});
    out[1] = t->TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t->TransformPoint({r.x + r.width, r.y, 0});
}

Vector3 RectTransform::worldCenter() {
    Validate();
    Rect r = rect();
    Vector2 c = r.center();
    return transform()->TransformPoint({c.x, c.y, 0});
}

bool RectTransform::ContainsWorldPoint(const Vector2& p) {
    Validate();
    Transform* t = transform();
    Vector3 s = t->lossyScale();
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
    // The point on the element's own plane: drop the depth the element sits at.
    Vector3 origin = t->position();
    Vector3 local = t->InverseTransformPoint({p.x, p.y, origin.z});
    return rect().Contains({local.x, local.y});
}

}  // namespace fw
