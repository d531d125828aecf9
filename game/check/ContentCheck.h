#pragma once
// The content validator behind `flatwalk --check-content`: loads every level, prefab, window,
// table and solution below the content root and checks the contracts the game's code relies on
// without checking them itself (the views look children and components up and use them; a
// missing one is a broken level at play time, not at load time).
//
// What is checked, per kind of file:
// - the assets the code loads by a fixed name (the main scene, the character, the crate, the
//   effects, the guide mark, the window mask and close, the coin sprite) exist;
// - every prefab (Prefab/**): it builds without an error or warning line, and every path it names (nested
//   prefabs, animation controllers, pose tables, materials, sprites) exists;
// - every level (Prefab/Scene/Scene_NN): the item root "Item_NN" with the file's digits, exactly
//   one key and one exit door under it, at most one gift, and for every tagged object its
//   components, child names and animator states; in wall planes and elevators the doors (names,
//   laser children, hatch centres, the point behind an upright door inside solid wall), the flat
//   figure (its children and one skin per shop row, its yaw on the axes) and the buttons and
//   fences; and a solution file;
// - the character (Prefab/Player/Char): one skin per shop row;
// - every window (ui/Win_*, ui/Prefab/*): it builds without an error line (the windows look their
//   controls up as they are built, and name a missing one);
// - the tables (refdata/shop, refdata/units): they parse, and each shop row has ItemId = SkinId;
// - every solution (solutions/Scene_NN): it parses, names a level that exists, and each object it
//   walks to exists below that level's item root.
//
// A check whose objects no content has yet passes without a word and applies as soon as some
// content has them.

#include <set>
#include <string>
#include <vector>

#include "game/check/ContentProblem.h"

namespace fw {
class Engine;
class SceneObject;
class Transform;
}  // namespace fw

class ContentCheck {
  public:
    /// Checks all content below the content root of `engine`, whose game component types must be
    /// registered (GameBoot::RegisterComponents). Builds objects in the engine's scene and removes
    /// them again. Returns the problems in file order; empty when the content keeps every contract.
    static std::vector<ContentProblem> Run(fw::Engine& engine);

  private:
    explicit ContentCheck(fw::Engine& engine) : engine_(engine) {}

    /// Resource files below `folder` with extension `ext`, sorted, as paths from the root.
    std::vector<std::string> Files(const std::string& folder, const std::string& ext) const;
    void Add(const std::string& file, const std::string& node, const std::string& what);

    // Files as a whole (ContentCheck.cpp).
    /// The prefabs and sprites the code loads by a fixed name exist.
    void CheckNamedAssets();
    void CheckTables();
    void CheckPrefabFile(const std::string& file);
    void CheckWindowFile(const std::string& file);
    void CheckSolutions();
    /// Builds the prefab at `file` in the scene; each error or warning line written meanwhile is a problem.
    /// Null when it could not be built.
    fw::SceneObject* Build(const std::string& file);
    /// Every path named by the JSON of `file` (prefab, controller, poses, material, sprite) exists.
    void CheckReferences(const std::string& file);
    /// The figure or character `figure` has one skin child with an Animator per shop row.
    void CheckSkins(const std::string& file, fw::Transform* root, fw::Transform* figure, bool figureContract);

    // Levels (ContentCheck_Level.cpp).
    void CheckLevel(const std::string& file, int number, fw::SceneObject* level);
    void CheckItem(const std::string& file, fw::Transform* root, fw::Transform* item);
    void CheckPlane(const std::string& file, fw::Transform* root, fw::Transform* plane, fw::Transform* level);
    void CheckElevator(const std::string& file, fw::Transform* root, fw::Transform* elevator);
    void CheckDoor(const std::string& file, fw::Transform* root, fw::Transform* door, bool inPlane,
                   fw::Transform* level);
    void CheckButton(const std::string& file, fw::Transform* root, fw::Transform* button);
    void CheckFence(const std::string& file, fw::Transform* root, fw::Transform* fence);
    void CheckFigure(const std::string& file, fw::Transform* root, fw::Transform* figure, bool checkYaw);

    fw::Engine& engine_;
    std::vector<ContentProblem> problems_;
    std::vector<int> skinIds_;          // SkinId of every shop row, in row order
    std::set<int> levels_;              // level files found (Scene_NN)
    std::set<std::string> buildLines_;  // error lines written while building, reported once each
};
