/*
 * Reads a primitive's look from JSON into public fields and resolves its material by name when
 * asked. Load lets the base component read its part first, then overwrites just the fields present
 * in the JSON, logging bad values with the object's name. The material pointer is looked up lazily
 * and kept beside the name it was found for, so either changing the name or calling SetMaterial
 * leads to a new lookup.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/Silhouette.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"

namespace fw {

// Writes `out` on a match and leaves it alone otherwise, so Load can pass the field itself: an
// unknown name keeps the earlier shape, Box on a new component.
bool MeshRenderer::ParseShape(const std::string& name, MeshShape& out) {
    static const std::pair<const char*, MeshShape> kShapes[] = {{"box", MeshShape::Box},
                                                                {"sphere", MeshShape::Sphere},
                                                                {"cylinder", MeshShape::Cylinder},
                                                                {"capsule", MeshShape::Capsule},
                                                                {"quad", MeshShape::Quad}};
    for (const auto& [n, s] : kShapes)
        if (name == n) {
            out = s;
            return true;
        }
    return false;
}

void MeshRenderer::Load(const nlohmann::json& j) {
    Component::Load(j);
    const std::string where = gameObject() ? gameObject()->name() : std::string("?");
    std::string s;
    if (ReadField(j, "shape", s) && !ParseShape(s, shape))
        Log::ErrorF("MeshRenderer on {}: unknown shape \"{}\"; drawing a box", where, s);
    if (ReadField(j, "size", size) && (size.x < 0 || size.y < 0 || size.z < 0)) {
        Log::ErrorF("MeshRenderer on {}: negative size {}; using its absolute value", where, ToString(size));
        size = {std::abs(size.x), std::abs(size.y), std::abs(size.z)};
    }
    ReadField(j, "center", center);
    ReadField(j, "color", color);
    ReadField(j, "material", material);
    if (ReadField(j, "shadow", s)) {
        if (s == "auto")
            shadow = Shadow::Auto;
        else if (s == "on")
            shadow = Shadow::On;
        else if (s == "off")
            shadow = Shadow::Off;
        else
            Log::ErrorF("MeshRenderer on {}: shadow \"{}\" is not auto, on or off; using auto", where, s);
    }
    ReadField(j, "poses", poses);
}

Material* MeshRenderer::sharedMaterial() {
    if (material.empty()) return nullptr;
    // Comparing names catches code that assigns the public `material` field directly. A null
    // result fails this test, so the library is asked again on the next call.
    if (material_ && materialLoaded_ == material) return material_;
    Engine* e = Engine::TryCurrent();
    // Without a current engine nothing is cached, so a later call can still succeed.
    if (!e) return nullptr;
    material_ = e->Service<MaterialLibrary>().Get(material);
    materialLoaded_ = material;
    return material_;
}

void MeshRenderer::SetMaterial(const std::string& name) {
    material = name;
    material_ = nullptr;
}

void RegisterRenderComponents() {
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Silhouette>("Silhouette");
}

}  // namespace fw
