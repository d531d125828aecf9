#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/JsonText.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Scene.h"

namespace fw {
namespace fs = std::filesystem;

namespace {
constexpr int kMaxNesting = 16;      // prefab-in-prefab depth; deeper is taken as a cycle
constexpr float kMaxDegrees = 1e6f;  // largest Euler angle a prefab may give (about 2,800 turns)

/// Writes one warning line for every component type that one JSON object of a prefab file lists
/// twice in its own "components": the second entry only sets the first one's fields, so an
/// author who meant two components (a solid box and a trigger) silently gets one. Entries of a
/// nested prefab's node that name a type of the nested root are overrides and stay quiet; only
/// doubles within one list are reported. `where` is the node's path of names from the file's root.
/// Stops below the nesting the builder accepts (it refuses deeper nodes with its own error line).
void WarnDoubledComponents(const nlohmann::json& node, const std::string& file, const std::string& where,
                           int depth = 0) {
    if (!node.is_object() || depth > kMaxNesting) return;
    if (auto list = node.find("components"); list != node.end() && list->is_array()) {
        std::vector<std::string> seen, reported;
        for (const auto& c : *list) {
            auto t = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || t == c.end() || !t->is_string()) continue;
            const std::string type = t->get<std::string>();
            const bool twice = std::find(seen.begin(), seen.end(), type) != seen.end();
            if (twice && std::find(reported.begin(), reported.end(), type) == reported.end()) {
                Log::WarningF(
                    "{}: {} lists two {} components; the later entry only sets the first's "
                    "fields (put the second on a child object)",
                    file, where, type);
                reported.push_back(type);
            }
            if (!twice) seen.push_back(type);
        }
    }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids) {
            // Named as the builder names it; an unnamed nested node by its prefab.
            std::string name = "GameObject";
            auto text = [&k](const char* key) -> const std::string* {
                auto n = k.is_object() ? k.find(key) : k.end();
                return n != k.end() && n->is_string() ? &n->get_ref<const std::string&>() : nullptr;
            };
            if (const std::string* n = text("name"))
                name = *n;
            else if (const std::string* p = text("prefab"))
                name = p->substr(p->find_last_of('/') + 1);
            WarnDoubledComponents(k, file, where + "/" + name, depth + 1);
        }
}
}  // namespace

// Read in blocks into a string sized from the file's length: a stream buffer copied through a
// string stream costs as much again as the parse of a prefab (in the browser most of all).
bool Resources::ReadFile(const fs::path& p, std::string& out) {
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return false;
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    out.clear();
    if (!ec) out.reserve(static_cast<size_t>(size));
    char block[16384];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) out.append(block, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

std::string Prefab::name() const {
    if (root.is_object() && root.contains("name") && root["name"].is_string())
        return root["name"].get<std::string>();
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Resources::Resources(std::string contentRoot) {
    SetRoot(contentRoot);
}

void Resources::SetRoot(const std::string& root) {
    cache_.clear();
    canonicalFolders_.clear();
    if (root.empty()) {
        root_.clear();
        return;
    }
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(root), ec);
    root_ = ec ? fs::path(root) : p;
    // "content/" and "content" are the same root; without the trailing empty element the
    // component comparison in Resolve is exact.
    if (!root_.has_filename() && root_.has_parent_path() && root_ != root_.root_path())
        root_ = root_.parent_path();
}

std::optional<fs::path> Resources::Resolve(const std::string& path,
                                           std::initializer_list<const char*> extensions) const {
    if (root_.empty() || path.empty()) return std::nullopt;
    // Resource paths are relative, forward-slashed, and stay below the root.
    fs::path rel(path);
    bool escapes =
        rel.is_absolute() || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos;
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    if (escapes) {
        Log::ErrorF("resource path \"{}\" leaves the content root; refused", path);
        return std::nullopt;
    }
    for (const char* ext : extensions) {
        fs::path candidate = root_ / (path + ext);
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        // A symbolic link may still point outside; compare canonical forms by whole components,
        // so that "content_evil/x" beside the root "content" is outside, as it is. A file that is
        // no link is its folder's canonical form and its own name; the folders' forms are kept,
        // since canonicalising walks and reads every component of the path each time.
        fs::path canon;
        if (fs::is_symlink(fs::symlink_status(candidate, ec)) || ec) {
            canon = fs::weakly_canonical(candidate, ec);
        } else {
            const std::string folder = candidate.parent_path().string();
            auto known = canonicalFolders_.find(folder);
            if (known == canonicalFolders_.end()) {
                fs::path f = fs::weakly_canonical(candidate.parent_path(), ec);
                if (!ec) known = canonicalFolders_.emplace(folder, std::move(f)).first;
            }
            if (!ec) canon = known->second / candidate.filename();
        }
        if (ec) continue;
        auto r = root_.begin();
        auto c = canon.begin();
        for (; r != root_.end() && c != canon.end() && *r == *c; ++r, ++c) {
        }
        if (r != root_.end()) {
            Log::ErrorF("resource path \"{}\" leaves the content root (it resolves to {}); refused", path,
                        canon.string());
            return std::nullopt;
        }
        return canon;
    }
    return std::nullopt;
}

bool Resources::HasPrefab(const std::string& path) const {
    if (cache_.count(path)) return true;
    if (root_.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(root_ / (path + ".json"), ec);
}

std::shared_ptr<const Prefab> Resources::LoadPrefab(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    auto file = Resolve(path, {".json"});
    if (!file) return nullptr;
    std::string text;
    if (!ReadFile(*file, text)) {
        Log::ErrorF("prefab {}: cannot read the file", file->string());
        return nullptr;
    }
    auto pf = std::make_shared<Prefab>();
    pf->path = path;
    std::string why;
    pf->root = ParseJson(text, &why);
    if (pf->root.is_discarded()) {
        Log::ErrorF("prefab {}: malformed JSON: {}", file->string(), why);
        return nullptr;
    }
    if (!pf->root.is_object()) {
        Log::ErrorF("prefab {}: the top level must be an object", file->string());
        return nullptr;
    }
    // Checked once per load: the cache then hands the same tree to every instantiation.
    WarnDoubledComponents(pf->root, path + ".json", pf->name());
    cache_[path] = pf;
    return pf;
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
    auto file = Resolve(path, {"", ".txt", ".tsv", ".json"});
    if (!file) return std::nullopt;
    std::string text;
    if (!ReadFile(*file, text)) {
        Log::ErrorF("text asset {}: cannot read the file", file->string());
        return std::nullopt;
    }
    return text;
}

SceneObject* Resources::Instantiate(const Prefab* prefab, Scene& scene, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: no prefab");
        return nullptr;
    }
    return InstantiateNode(prefab->root, scene, parent, prefab->path);
}

SceneObject* Resources::InstantiateNode(const nlohmann::json& node, Scene& scene, Transform* parent,
                                        const std::string& source) {
    SceneObject* o = Build(node, scene, parent, source, 0);
    if (!o) return nullptr;
    // Built with every flag off so that no hook ran on a half-made tree. Set the authored flags
    // below the root quietly (the root is still off), then switch the root: Awake and OnEnable
    // then run over the finished tree in order.
    std::vector<Transform*> stack(o->transform()->children().begin(), o->transform()->children().end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->SetActiveQuietly(t->gameObject()->pendingActive_);
        for (Transform* ch : t->children()) stack.push_back(ch);
    }
    o->SetActive(o->pendingActive_);
    return o;
}

void Resources::ApplyNodeFields(SceneObject* o, const nlohmann::json& node, const std::string& source) {
    std::string s;
    if (ReadField(node, "name", s)) o->SetName(s);
    if (ReadField(node, "tag", s)) o->SetTag(s);
    if (node.contains("layer")) {
        const auto& l = node["layer"];
        if (l.is_number_integer()) {
            o->SetLayer(l.get<int>());
        } else if (l.is_string()) {
            int idx = LayerMask::NameToLayer(l.get<std::string>());
            if (idx < 0)
                Log::ErrorF("{}: unknown layer \"{}\" on {}; using Default", source, l.get<std::string>(),
                            o->name());
            o->SetLayer(idx < 0 ? 0 : idx);
        }
    }
    Vector3 v;
    Transform* t = o->transform();
    if (ReadField(node, "position", v)) t->SetLocalPosition(v);
    if (ReadField(node, "rotation", v)) {
        // Beyond a few thousand turns a float angle has lost its degrees (at 1e7 its step is a
        // whole degree); such a value is a typing error, not a pose.
        if (std::fabs(v.x) > kMaxDegrees || std::fabs(v.y) > kMaxDegrees || std::fabs(v.z) > kMaxDegrees)
            Log::ErrorF("{}: field \"rotation\" of {} is [{}, {}, {}], beyond +-{} degrees; rotation not set",
                        source, o->name(), v.x, v.y, v.z, kMaxDegrees);
        else
            t->SetLocalRotation(Quaternion::Euler(v));
    }
    if (ReadField(node, "scale", v)) t->SetLocalScale(v);
}

void Resources::ApplyComponents(SceneObject* o, const nlohmann::json& node, const std::string& source) {
    if (!node.contains("components")) return;
    const auto& list = node["components"];
    if (!list.is_array()) {
        Log::ErrorF("{}: \"components\" of {} must be an array", source, o->name());
        return;
    }
    for (const auto& cj : list) {
        std::string type;
        if (!cj.is_object() || !ReadField(cj, "type", type)) {
            Log::ErrorF("{}: a component of {} has no \"type\"", source, o->name());
            continue;
        }
        // An entry naming a type the object already has (from a nested prefab) overrides its fields.
        Component* existing = nullptr;
        for (auto& c : o->components())
            if (!c->IsDestroyed() && c->TypeName() == type) existing = c.get();
        if (existing) {
            existing->Load(cj);
            continue;
        }
        auto c = ComponentRegistry::Create(type);
        if (!c) {
            Log::ErrorF("{}: unknown component type \"{}\" on {}; skipped", source, type, o->name());
            continue;
        }
        c->Load(cj);
        o->AddComponent(std::move(c), type);
    }
}

SceneObject* Resources::Build(const nlohmann::json& node, Scene& scene, Transform* parent,
                              const std::string& source, int depth) {
    JsonFieldSource naming(source);  // the field readers' error lines name this file
    if (!node.is_object()) {
        Log::ErrorF("{}: a scene object must be a JSON object", source);
        return nullptr;
    }
    if (depth > kMaxNesting) {
        Log::ErrorF("{}: prefabs nested deeper than {} (a cycle?); stopped", source, kMaxNesting);
        return nullptr;
    }
    SceneObject* o = nullptr;
    std::string nested;
    if (ReadField(node, "prefab", nested)) {
        auto pf = LoadPrefab(nested);
        if (!pf) {
            Log::ErrorF("{}: nested prefab \"{}\" is missing", source, nested);
            return nullptr;
        }
        o = Build(pf->root, scene, parent, pf->path, depth + 1);
        if (!o) return nullptr;
        ReadField(node, "active", o->pendingActive_);
        ApplyNodeFields(o, node, source);
        ApplyComponents(o, node, source);
    } else {
        std::string name = "GameObject";
        ReadField(node, "name", name);
        o = scene.CreateObject(name, parent);
        o->SetActiveQuietly(false);
        ApplyNodeFields(o, node, source);
        bool active = true;
        ReadField(node, "active", active);
        o->pendingActive_ = active;
        ApplyComponents(o, node, source);
    }
    if (node.contains("children")) {
        const auto& kids = node["children"];
        if (!kids.is_array()) {
            Log::ErrorF("{}: \"children\" of {} must be an array", source, o->name());
        } else {
            for (const auto& k : kids) Build(k, scene, o->transform(), source, depth + 1);
        }
    }
    return o;
}

}  // namespace fw
