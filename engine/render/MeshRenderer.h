#pragma once
// Draws a primitive shape on its object. Content:
//   {"type": "MeshRenderer", "shape": "box" | "sphere" | "cylinder" | "capsule" | "quad",
//    "size": [x, y, z], "center": [x, y, z], "color": "#RRGGBB[AA]", "material": "SkinMask",
//    "shadow": "auto" | "on" | "off", "poses": "Default"}
// `size` is the shape's full extent in the object's local units (box sides; sphere, cylinder and
// capsule diameters in x and z and height in y; quad width and height in its xy plane, facing
// -z and +z). `center` offsets the shape from the object's origin. A blob shadow is drawn under
// the shape when "shadow" is "on", or "auto" and the object or an ancestor carries a Rigidbody or
// CharacterController. `poses` names the pose table (content "Poses/<name>.json") that turns the
// model's animator state into a procedural pose.
//
// Under a UI object (an ancestor with a RectTransform) the mesh is drawn in the UI pass at the
// rect's position, one local unit being one canvas pixel times the object's scale.

#include <string>

#include "engine/math/Math.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/scene/Component.h"

namespace fw {

class Material;

class MeshRenderer : public Component {
  public:
    enum class Shadow { Auto, On, Off };

    MeshShape shape = MeshShape::Box;
    Vector3 size{1, 1, 1};  // local units
    Vector3 center;         // local units
    Color color = Color::white();
    std::string material;  // material name; empty: plain lit
    Shadow shadow = Shadow::Auto;
    std::string poses = "Default";  // pose table name

    void Load(const nlohmann::json& fields) override;

    /// The shared material named by `material` (loaded on first use); null when none is named.
    Material* sharedMaterial();
    /// Names another shared material (empty: none).
    void SetMaterial(const std::string& name);

    /// Parses "box", "sphere", "cylinder", "capsule", "quad"; false for anything else.
    static bool ParseShape(const std::string& name, MeshShape& out);

  private:
    Material* material_ = nullptr;  // cached lookup of `material`, owned by MaterialLibrary
    std::string materialLoaded_;    // the name material_ was looked up for
};

/// Registers the renderer's content types ("MeshRenderer") with the component registry.
void RegisterRenderComponents();

}  // namespace fw
