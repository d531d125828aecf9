// PlayerView: the skin models and which one is worn.
#include <algorithm>

#include "engine/log/Log.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/player/PlayerView.h"
#include "game/util/ToolMgr.h"

std::string PlayerView::SkinName(int skinId) {
    return skinId == 1 ? std::string("char_01") : fmt::format("Skin_0{}", skinId);
}

void PlayerView::InitSkin() {
    skinList.clear();
    for (fw::SceneObject* child : ToolMgr::FindAllFirstChild(go.Get()))
        if (child->CompareTag("Skin")) skinList.emplace_back(child->transform());
    if (skinList.empty()) fw::Log::Error("PlayerView: the character has no child tagged \"Skin\"");
    SetSkin();
}

namespace {

bool Listed(const std::vector<fw::TranRef>& skins, const std::string& name) {
    return std::any_of(skins.begin(), skins.end(), [&](const fw::TranRef& s) {
        return s.gameObject() && s.gameObject()->name() == name;
    });
}

}  // namespace

std::string PlayerView::SkinToWear(const std::vector<fw::TranRef>& skins, int skinId, const char* who) {
    const std::string wanted = SkinName(skinId);
    if (Listed(skins, wanted)) return wanted;
    // A hand-edited save or a shop row naming a model that does not exist: wear the default skin
    // for now and leave the save as it is, so a later content fix shows the right one.
    fw::Log::ErrorF("{}: skin id {} has no model \"{}\"; wearing char_01", who, skinId, wanted);
    return SkinName(1);
}

void PlayerView::SetSkin() {
    const std::string wanted = SkinToWear(skinList, UseItemId(), "PlayerView");
    if (!Listed(skinList, wanted)) fw::Log::Error("PlayerView: the character has no skin \"char_01\" either");
    playerAni = fw::Handle<fw::Animator>(WearSkin(skinList, wanted));
    if (!playerAni && Listed(skinList, wanted))
        fw::Log::ErrorF("PlayerView: skin {} has no Animator", wanted);
    // Only the carry pose carries over to the new controller; walking and speed follow with the
    // next stick input or speed change.
    if (crateTran.activeSelf() || keyTran.activeSelf()) SetCarryWeight(1);
}

fw::Animator* PlayerView::WearSkin(const std::vector<fw::TranRef>& skins, const std::string& wanted) {
    fw::Animator* shown = nullptr;
    bool any = false;
    for (const fw::TranRef& skin : skins) {
        fw::SceneObject* o = skin.gameObject();
        if (!o) continue;
        const bool show = o->name() == wanted;
        o->SetActive(show);
        if (show && !any) shown = o->GetComponent<fw::Animator>();
        any = any || show;
    }
    return shown;
}

int PlayerView::UseItemId() {
    // The shop's skin in use, read from its save key.
    return LocalSave::GetInt(SaveKey::UseItemID, SaveDefault::UseItemID);
}
