#pragma once
// Materials: how a MeshRenderer's surface is shaded. Shared by name (every renderer naming
// "SkinMask" gets the same Material, so a property set on it shows on all of them), read from
// content ("Materials/<name>.json") on first use, and plain data: the game can set properties in
// headless runs where nothing is drawn.
//
// Content: {"shader": "Lit" | "Unlit" | "PlaneReveal", "color": "#RRGGBB", "darkColor": "#RRGGBB",
//           "darkSide": "below" | "above", "vectors": {"_PlanePosition": [x, y, z, w]}}
//
// "PlaneReveal" draws a model in its colour on one side of a horizontal plane and in the dark
// colour on the other. The plane's height is the y of the vector property "_PlanePosition",
// measured in the model's own space: the space of the nearest object at or above the mesh that
// carries an Animator, else the mesh's object. "darkSide" says which side is dark (default
// "below": dark below the plane height, in colour above it).

#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace fw {

class Material {
  public:
    enum class Shader { Lit, Unlit, PlaneReveal };

    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    Shader shader() const { return shader_; }
    void SetShader(Shader s) { shader_ = s; }
    /// Multiplies the MeshRenderer's colour.
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    /// Colour of the dark side of a PlaneReveal material.
    const Color& darkColor() const { return darkColor_; }
    void SetDarkColor(const Color& c) { darkColor_ = c; }
    /// True when the side below the plane is the dark one.
    bool darkBelow() const { return darkBelow_; }
    void SetDarkBelow(bool b) { darkBelow_ = b; }

    /// A vector property ("_PlanePosition"); (0, 0, 0, 0) when never set.
    Vector4 GetVector(const std::string& property) const;
    /// Sets a vector property; visible from the next frame drawn.
    void SetVector(const std::string& property, const Vector4& value) { vectors_[property] = value; }
    /// True when the property has been set (by content or code).
    bool HasProperty(const std::string& property) const { return vectors_.count(property) > 0; }

    /// Reads the content fields above; bad fields are error lines naming `source`, defaults kept.
    void Load(const nlohmann::json& j, const std::string& source);

  private:
    std::string name_;
    Shader shader_ = Shader::Lit;
    Color color_ = Color::white();
    Color darkColor_{0.11f, 0.11f, 0.15f, 1};
    bool darkBelow_ = true;
    std::map<std::string, Vector4> vectors_;
};

/// The engine's materials by name (an engine service; no GL).
class MaterialLibrary : public EngineService {
  public:
    explicit MaterialLibrary(Engine& engine) : engine_(engine) {}

    /// The shared material `name`, loaded from "Materials/<name>" on first use. A missing or bad
    /// file is an error line and a plain lit material of that name. Null for an empty name.
    Material* Get(const std::string& name);
    /// A plain lit material `name` made by code (tests, generated content); one of that name is
    /// reset to plain lit in place, so renderers that use it see the change. Null for an empty name.
    Material* Add(const std::string& name);

  private:
    Engine& engine_;
    std::map<std::string, std::unique_ptr<Material>> materials_;
};

}  // namespace fw
