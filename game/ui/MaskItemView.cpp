#include "game/ui/MaskItemView.h"

#include "engine/scene/Transform.h"

MaskItemView::MaskItemView(fw::SceneObject* itemGO) : itemGO_(itemGO) {}

void MaskItemView::SetData(fw::Transform* window) {
    fw::SceneObject* go = itemGO_.Get();
    if (!go || !window) return;
    go->SetLayer(window->gameObject()->layer());
    go->SetName("Mask");
    go->transform()->SetParent(window->parent(), false);
    // Mask at the window's index, the window right after it: in front of everything that was
    // behind the window, behind the window itself.
    int i = window->GetSiblingIndex();
    go->transform()->SetSiblingIndex(i);
    window->SetSiblingIndex(i + 1);
    State = UIMaskState::Use;
    go->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    if (fw::SceneObject* go = itemGO_.Get()) go->SetActive(false);
}
