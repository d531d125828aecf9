/*
 * Fills materials from JSON and keeps one shared instance per name. Get looks in the map first and
 * otherwise reads the content text, parses it and passes it to Load, which overwrites only the
 * fields it can read. Add puts a plain material in the same map, so a later Get of that name
 * returns it without reading content.
 */
#include "engine/render/Material.h"

#include "engine/log/Log.h"
#include "engine/resources/JsonText.h"
#include "engine/scene/JsonFields.h"

namespace fw {

// Looks up with find, so asking for an unset property adds no entry and HasProperty stays false.
Vector4 Material::GetVector(const std::string& property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? Vector4{} : it->second;
}

void Material::Load(const nlohmann::json& j, const std::string& source) {
    if (!j.is_object()) {
        Log::ErrorF("material {}: not a JSON object; using a plain lit material", source);
        return;
    }
    std::string shader;
    if (ReadField(j, "shader", shader)) {
        // An unknown name leaves shader_ as it was, which is Lit on the new material Get passes
        // in.
        if (shader == "Lit")
            shader_ = Shader::Lit;
        else if (shader == "Unlit")
            shader_ = Shader::Unlit;
        else if (shader == "PlaneReveal")
            shader_ = Shader::PlaneReveal;
        else
            Log::ErrorF("material {}: unknown shader \"{}\"; using Lit", source, shader);
    }
    ReadField(j, "color", color_);
    ReadField(j, "darkColor", darkColor_);
    std::string side;
    if (ReadField(j, "darkSide", side)) {
        if (side == "below" || side == "above")
            darkBelow_ = side == "below";
        else
            Log::ErrorF("material {}: darkSide \"{}\" is neither below nor above; keeping below", source,
                        side);
    }
    if (auto it = j.find("vectors"); it != j.end()) {
        if (!it->is_object()) {
            Log::ErrorF("material {}: vectors is not an object", source);
        } else {
            for (auto& [key, value] : it->items()) {
                Vector4 v;
                // Stored only when the value reads as a vector, so a bad one leaves an earlier
                // value in place.
                if (ReadField(*it, key.c_str(), v)) vectors_[key] = v;
            }
        }
    }
}

Material* MaterialLibrary::Add(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& slot = materials_[name];
    // Assigning into the existing object keeps its address, so pointers handed out earlier stay
    // valid.
    if (slot)
        *slot = Material(name);
    else
        slot = std::make_unique<Material>(name);
    return slot.get();
}

Material* MaterialLibrary::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second.get();
    auto m = std::make_unique<Material>(name);
    const std::string path = "Materials/" + name;
    if (auto text = engine_.resources().LoadText(path)) {
        nlohmann::json j = ParseJson(*text);
        if (j.is_discarded())
            Log::ErrorF("material {}: malformed JSON; using a plain lit material", path);
        else
            m->Load(j, path);
    } else {
        Log::ErrorF("material {}: not found; using a plain lit material", path);
    }
    Material* raw = m.get();
    // Stored even when loading failed, so later calls return the same plain material without
    // another read or error line. The map owns it; the raw pointer is taken first because the move
    // empties m.
    materials_[name] = std::move(m);
    return raw;
}

}  // namespace fw
