#pragma once
// A text that shows a translated string: on creation it looks up its key (its own `key`, else the
// text the element shows) in the language table, and it shows the translation again whenever the
// language changes.
//
// Prefab fields (component type "LangProxy"): "key".

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "game/frame/BoxedArgs.h"

class LangProxy : public fw::Component {
  public:
    std::string key;           // the text key set with the object; "" to use the shown text
    std::string langKey;       // the key in use
    fw::Handle<fw::Text> txt;  // the UI text of the object; reads null once it is destroyed

    /// Shows the translation of langKey again, if the text still exists.
    void OnLangChange();

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
};
