#include "game/ui/shop/ModelView.h"

#include <fmt/format.h>

#include "game/ui/shop/ShopMgr.h"
#include "game/util/ToolMgr.h"

ModelView::ModelView(fw::SceneObject* holder) : go(holder) {}

fw::Transform* ModelView::Tran() const {
    fw::SceneObject* o = go.Get();
    return o ? o->transform() : nullptr;
}

std::string ModelView::ModelName(int id) {
    return fmt::format("Skin_0{0}", id);
}

void ModelView::SetData() {
    skinList.clear();
    for (fw::SceneObject* child : ToolMgr::FindAllFirstChild(go.Get()))
        if (child->CompareTag("Skin")) skinList.emplace_back(child);
    SetSkin();
}

void ModelView::SetSkin() {
    ShowSkin(ShopMgr::Instance().UseItemId());
}

void ModelView::ShowSkin(int id) {
    const std::string wanted = ModelName(id);
    for (const auto& h : skinList)
        if (fw::SceneObject* model = h.Get()) model->SetActive(model->name() == wanted);
}

std::string ModelView::ShownSkin() const {
    for (const auto& h : skinList)
        if (fw::SceneObject* model = h.Get(); model && model->activeSelf()) return model->name();
    return "";
}
