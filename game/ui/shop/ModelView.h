#pragma once
// The shop's 3D preview: the holder "Character/Char" below the shop window and its skin models
// (first-level children tagged "Skin", named "Skin_0" + skin id). Exactly one model shows at a
// time; an id without a model shows none.

#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

class ModelView {
  public:
    /// Wraps the holder (may be null: every call then does nothing).
    explicit ModelView(fw::SceneObject* holder);

    fw::Handle<fw::SceneObject> go;                     // the holder "Character/Char"
    std::vector<fw::Handle<fw::SceneObject>> skinList;  // its models tagged "Skin", in child order

    /// The holder's transform; null once it is gone.
    fw::Transform* Tran() const;
    /// Collects the models, then SetSkin().
    void SetData();
    /// Shows only the model of the skin in use (ShopMgr.UseItemId).
    void SetSkin();
    /// Shows only the model "Skin_0" + `id`.
    void ShowSkin(int id);
    /// The name of the model shown; "" when none is.
    std::string ShownSkin() const;

    /// "Skin_0" + id, the name of a skin's preview model.
    static std::string ModelName(int id);
};
