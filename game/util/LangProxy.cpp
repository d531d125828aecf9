#include "game/util/LangProxy.h"

#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/RefLanguage.h"
#include "game/frame/Send.h"
#include "game/util/Util.h"

void LangProxy::Load(const nlohmann::json& j) {
    fw::ReadField(j, "key", key);
}

void LangProxy::Awake() {
    fw::Text* t = gameObject()->GetComponent<fw::Text>();
    if (!t) return;
    txt = fw::Handle<fw::Text>(t);
    langKey = !key.empty() ? key : t->text();
    Util::SetText(t, langKey);
    // The proxy stays registered for the whole run, also after its object is destroyed (pooled UI
    // comes and goes): the bus holds a handle to it, never a bare pointer, so a proxy that is gone
    // is skipped instead of being called. Each proxy has its own key: a new proxy at the address of
    // a freed one must not count as the same listener.
    static std::uintptr_t serial = 0;
    fw::Handle<LangProxy> self(this);
    Send::RegisterMsg(SendType::LangChange, BroadcastCallBack::Bind(this, ++serial, [self](const BoxedArgs&) {
                          if (LangProxy* p = self.Get()) p->OnLangChange();
                      }));
}

void LangProxy::OnLangChange() {
    if (fw::Text* t = txt.Get()) t->SetText(RefLanguage::GetValue(langKey));
}
