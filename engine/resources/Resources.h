#pragma once
// The resource store: content loaded by path below one content root ("Prefab/Scene/Scene_01",
// "refdata/shop", "ui/Win_MainWindow"). Prefabs are JSON files; text assets are plain files.
// Every failure (missing file, malformed JSON, a path that would leave the root) is an error line
// and an empty result.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace fw {

class SceneObject;
class Transform;
class Scene;

/// A loaded prefab: the JSON tree of one template (see content/README.md for the format).
struct Prefab {
    std::string path;  // resource path it was loaded from
    nlohmann::json root;
    /// The template's own name (the root node's "name", else the last path element).
    std::string name() const;
};

class Resources {
  public:
    explicit Resources(std::string contentRoot);

    /// The content root folder ("" when none is set).
    const std::filesystem::path& root() const { return root_; }
    void SetRoot(const std::string& root);

    /// The file for a resource path, trying each extension in order ("" means the bare path).
    /// Empty when missing or when the path would leave the content root (that case logs).
    std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                 std::initializer_list<const char*> extensions) const;
    /// A prefab by resource path (".json" added); cached. Null when missing or malformed (logs
    /// the file and the reason). On the first load, each JSON object that lists one component type
    /// twice in its own "components" is a warning line naming the file, the object and the type.
    std::shared_ptr<const Prefab> LoadPrefab(const std::string& path);
    /// A text asset by resource path (tries "", ".txt", ".tsv", ".json"). Empty when missing.
    std::optional<std::string> LoadText(const std::string& path) const;
    /// True when a prefab file exists at the path (no log).
    bool HasPrefab(const std::string& path) const;
    /// The whole file at `file` (a path of the file system, as Resolve gives it) into `out`;
    /// false when it cannot be opened or read.
    static bool ReadFile(const std::filesystem::path& file, std::string& out);

    /// Builds the prefab's objects under `parent` (null: a root) with the template's local pose.
    /// Components get their fields before any hook runs; Awake/OnEnable run once the whole tree
    /// exists. Null (with an error line) when the prefab is null.
    SceneObject* Instantiate(const Prefab* prefab, Scene& scene, Transform* parent);
    /// Builds one node description (the same format as a prefab root) under `parent`.
    SceneObject* InstantiateNode(const nlohmann::json& node, Scene& scene, Transform* parent,
                                 const std::string& sourceForErrors);
    /// Forgets cached prefabs and resolved folders (content reload, tests).
    void ClearCache() {
        cache_.clear();
        canonicalFolders_.clear();
    }

  private:
    SceneObject* Build(const nlohmann::json& node, Scene& scene, Transform* parent, const std::string& source,
                       int depth);
    void ApplyNodeFields(SceneObject* o, const nlohmann::json& node, const std::string& source);
    void ApplyComponents(SceneObject* o, const nlohmann::json& node, const std::string& source);

    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const Prefab>> cache_;
    // Canonical form of each content folder a resolved file was found in, by its path below the
    // root as first met (Resolve).
    mutable std::map<std::string, std::filesystem::path> canonicalFolders_;
};

}  // namespace fw
