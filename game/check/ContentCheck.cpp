/*
 * Checks the game's content against what the code expects of it and gathers each mismatch as a
 * problem with its file and node. The order in Run matters: the tables fill skinIds_, which the
 * skin checks read, and the prefab files fill levels_, which the solution check compares with.
 * Build turns the log lines of loading and instantiating into problems, while CheckReferences
 * reads the same prefab's JSON for names that lead nowhere. What is built goes into the engine's
 * scene and is destroyed again after its checks.
 */
#include "game/check/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Sprite.h"
#include "game/bot/Solution.h"
#include "game/check/ContentCheck_local.h"
#include "game/frame/RefDataMgr.h"
#include "game/frame/RefShop.h"
#include "game/util/ToolMgr.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace content_check {

// Climbs from `t` through its parents, putting each name in front, and stops once `root` is
// included: C below B below root A gives "A/B/C". When `root` is not above `t` the path runs to
// the top of the hierarchy, and a null `t` gives "".
std::string NodePath(const fw::Transform* root, const fw::Transform* t) {
    std::string path;
    for (const fw::Transform* at = t; at; at = at->parent()) {
        path = at->gameObject()->name() + (path.empty() ? "" : "/" + path);
        if (at == root) break;
    }
    return path;
}

// Matches the exact type name, so a component derived from the wanted type under another name does
// not count.
bool HasComponent(const fw::SceneObject* o, const std::string& typeName) {
    for (const auto& c : o->components())
        if (c->TypeName() == typeName) return true;
    return false;
}

// Looks at the object's own colliders. A CharacterController among them is passed over, so a
// character's body is taken neither for a trigger here nor for a solid collider below.
bool HasTrigger(const fw::SceneObject* o) {
    for (fw::Collider* c : o->GetComponents<fw::Collider>())
        if (c->isTrigger() && !dynamic_cast<fw::CharacterController*>(c)) return true;
    return false;
}

bool HasSolidCollider(const fw::SceneObject* o) {
    for (fw::Collider* c : o->GetComponents<fw::Collider>())
        if (!c->isTrigger() && !dynamic_cast<fw::CharacterController*>(c)) return true;
    return false;
}

// Returns "" when the Animator has each state in at least one of its layers, else the reason. The
// missing states are gathered into one message, so a caller reports an object once however many it
// lacks.
std::string AnimatorMissing(const fw::SceneObject* o, const std::vector<std::string>& states) {
    const fw::Animator* animator = o->GetComponent<fw::Animator>();
    if (!animator) return "no Animator";
    const fw::AnimatorController* controller = animator->runtimeController();
    if (!controller) return "an Animator without a controller";
    std::string missing;
    for (const std::string& s : states) {
        bool found = false;
        for (const fw::AnimatorLayer& layer : controller->layers()) found = found || layer.FindState(s) >= 0;
        if (!found) missing += (missing.empty() ? "" : ", ") + fmt::format("\"{}\"", s);
    }
    return missing.empty() ? ""
                           : fmt::format("its Animator ({}) has no state {}", controller->path(), missing);
}

// Direct children only, in child order; deeper descendants are not searched.
std::vector<fw::Transform*> ChildrenTagged(const fw::Transform* t, const std::string& tag) {
    std::vector<fw::Transform*> out;
    for (int i = 0; i < t->childCount(); ++i)
        if (fw::Transform* c = t->GetChild(i); c->gameObject()->CompareTag(tag)) out.push_back(c);
    return out;
}

// Counts each capital R, Y or C anywhere in the name, repeats included: "RYR" gives 3 and "ry"
// gives 0.
int ColourCapitals(const std::string& name) {
    return static_cast<int>(
        std::count_if(name.begin(), name.end(), [](char ch) { return ch == 'R' || ch == 'Y' || ch == 'C'; }));
}

}  // namespace content_check

using namespace content_check;

namespace {

/// The resource path of a file below the root: the path less its ".json".
std::string ResourcePath(const std::string& file) {
    // "Prefab/A.json" becomes "Prefab/A". The size test comes first because size() - 5 would wrap
    // round on a shorter string and make compare throw.
    return file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0 ? file.substr(0, file.size() - 5)
                                                                             : file;
}

/// Walks a prefab node and its children, calling `visit(node, path)` with the path of names. Goes
/// no deeper than the loader builds (17 levels of children); a "name" that is no string counts as
/// none (the build reports it).
template <class F>
void WalkNodes(const json& node, const std::string& path, const F& visit, int depth = 0) {
    constexpr int kMaxDepth = 16;  // the loader's nesting limit
    if (!node.is_object() || depth > kMaxDepth) return;
    std::string name;
    if (auto n = node.find("name"); n != node.end() && n->is_string()) name = n->get<std::string>();
    // A node without a name goes by the last part of its prefab path: "Prefab/Kit/GuideMark" gives
    // "GuideMark". With no slash, npos + 1 wraps to 0 and the whole string is kept.
    if (name.empty() && node.contains("prefab") && node["prefab"].is_string()) {
        const std::string p = node["prefab"];
        name = p.substr(p.find_last_of('/') + 1);
    }
    const std::string here = path.empty() ? name : path + "/" + name;
    visit(node, here);
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (const json& child : *c) WalkNodes(child, here, visit, depth + 1);
}

// Controls the code finds by path below a window's root and uses without a check: the HUD's
// table, and what the autoplay bot taps at a level's end.
struct WindowControl {
    // Compared whole with the paths Files returns, so it is written relative to the resource root
    // with forward slashes.
    const char* file;
    const char* path;
    const char* component;  // type name the control must carry; "" for a plain transform
};
const WindowControl kWindowControls[] = {
    {"ui/Win_MainWindow.json", "Root/btnLayDown", "Button"},
    {"ui/Win_MainWindow.json", "Root/btnSkin", "Button"},
    {"ui/Win_MainWindow.json", "Root/btnNext", "Button"},
    {"ui/Win_MainWindow.json", "Root/btnRestart", "Button"},
    {"ui/Win_MainWindow.json", "Root/etCtrl", "EventTrigger"},
    {"ui/Win_MainWindow.json", "Root/bgCoin/Image", ""},
    {"ui/Win_MainWindow.json", "Root/guide", ""},
    {"ui/Win_MainWindow.json", "Root/bgTime", ""},
    {"ui/Win_MainWindow.json", "Root/bgCoin/Text", "Text"},
    {"ui/Win_MainWindow.json", "Root/bgTime/Text", "Text"},
    {"ui/Win_MainWindow.json", "Root/Joystick", ""},
    {"ui/Win_MainWindow.json", "Root/hint/btnHint", "Button"},
    {"ui/Win_EndWindow.json", "Root/SkinUnlock/btnCollect", "Button"},
    {"ui/Win_EndWindow.json", "Root/Reward/btnCollect", "Button"},
    {"ui/Win_EndFailWindow.json", "Root/Reward/btnAD", "Button"},
};

// Assets the code loads by a fixed name (resource paths, and sprites as "group/name").
const char* const kNamedPrefabs[] = {
    "Scene/Main",
    "Prefab/Player/Char",
    "Prefab/Item/Crate",
    "Prefab/Particle/FxFly",
    "Prefab/Particle/fx_WaterSplash",
    "Prefab/Particle/fx_Sparkle",
    "Prefab/Kit/GuideMark",
    "ui/Prefab/WindowMask",
    "ui/Prefab/WindowClose",
};
const char* const kNamedSprites[] = {"UI/coin_08"};

}  // namespace

std::vector<ContentProblem> ContentCheck::Run(fw::Engine& engine) {
    ContentCheck check(engine);
    check.CheckTables();
    check.CheckNamedAssets();
    for (const std::string& file : check.Files("Prefab", ".json")) check.CheckPrefabFile(file);
    for (const std::string& file : check.Files("ui", ".json")) check.CheckWindowFile(file);
    check.CheckSolutions();
    // The list is a member of a local object, which return would copy; the move hands it over
    // instead.
    return std::move(check.problems_);
}

// Gives paths relative to the resource root with forward slashes, the form the file tables and
// regexes here compare with. A folder that does not exist gives an empty list.
std::vector<std::string> ContentCheck::Files(const std::string& folder, const std::string& ext) const {
    std::vector<std::string> out;
    const fs::path root = engine_.resources().root();
    // The overloads taking an error_code report a file system failure through it instead of
    // throwing; an error while stepping through the folders ends the loop.
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ext)
            out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory iteration has no set order; sorting keeps the problems in the same order from run
    // to run.
    std::sort(out.begin(), out.end());
    return out;
}

void ContentCheck::Add(const std::string& file, const std::string& node, const std::string& what) {
    problems_.push_back({file, node, what});
}

// Prefabs are only looked up by name here, while sprites are really loaded.
void ContentCheck::CheckNamedAssets() {
    for (const char* path : kNamedPrefabs)
        if (!engine_.resources().HasPrefab(path))
            Add(std::string(path) + ".json", "", "missing: the game loads it by this name");
    for (const char* sprite : kNamedSprites) {
        const std::string s = sprite;
        // Splits at the first slash: "UI/coin_08" is the group "UI" and the sprite "coin_08".
        const auto slash = s.find('/');
        if (!fw::Sprites::Load(s.substr(0, slash), s.substr(slash + 1)))
            Add("Atlas/" + s + ".png", "",
                "missing (nor in the group's atlas.json): the game shows it by this name");
    }
}

void ContentCheck::CheckTables() {
    // Must exist before the tables load, since their errors are read back from the log lines it
    // captures.
    fw::LogCapture capture;
    RefDataMgr::Instance().InitBasic();
    for (const auto& line : capture.Lines()) {
        if (line.level != fw::LogLevel::Error) continue;
        // The file is told from the wording alone: a line that mentions "units" goes to the units
        // table, any other to the shop table.
        const std::string file =
            line.text.find("units") != std::string::npos ? "refdata/units.tsv" : "refdata/shop.tsv";
        Add(file, "", line.text);
    }
    if (RefShop::cacheMap.size() == 0)
        Add("refdata/shop.tsv", "", "no rows: the shop and the skins need at least one");
    // The first entry is reported as row 3, the second as row 4, in the map's iteration order.
    int row = 3;
    for (const auto& [id, ref] : RefShop::cacheMap) {
        // The level end window's skin offer sends the skin id it shows as the item to unlock.
        if (ref->ItemId != ref->SkinId)
            Add("refdata/shop.tsv", fmt::format("row {} (ItemId {})", row, ref->ItemId),
                fmt::format("ItemId {} differs from SkinId {}; they must be equal", ref->ItemId,
                            ref->SkinId));
        // Kept even when the ids differ, so the skin checks still cover this entry.
        skinIds_.push_back(ref->SkinId);
        ++row;
    }
}

// Returns the built object, which the caller must destroy, or null when the prefab did not load or
// instantiate.
fw::SceneObject* ContentCheck::Build(const std::string& file) {
    fw::LogCapture capture;
    auto prefab = engine_.resources().LoadPrefab(ResourcePath(file));
    fw::SceneObject* o =
        prefab ? engine_.resources().Instantiate(prefab.get(), engine_.scene(), nullptr) : nullptr;
    // A line is reported once, for the first file that wrote it: a broken kit piece is named for
    // its own file rather than again for every level that nests it.
    // Warnings count too: the loader warns of content that builds but not as written (a
    // component type listed twice in one object).
    for (const auto& line : capture.Lines())
        if (line.level != fw::LogLevel::Info && buildLines_.insert(line.text).second)
            Add(file, "", "while building: " + line.text);
    // For a failure that logged no error; otherwise the captured line gives the reason.
    if (!o && capture.Count(fw::LogLevel::Error) == 0) Add(file, "", "cannot be built");
    return o;
}

// Works on the prefab's JSON, not on a built object, so each problem carries the path of the node
// that holds the reference and an object that failed to instantiate can still be checked.
void ContentCheck::CheckReferences(const std::string& file) {
    auto prefab = engine_.resources().LoadPrefab(ResourcePath(file));
    if (!prefab) return;  // Build has reported it
    fw::Resources& res = engine_.resources();
    WalkNodes(prefab->root, "", [&](const json& node, const std::string& path) {
        if (auto p = node.find("prefab"); p != node.end() && p->is_string() && !res.HasPrefab(*p))
            Add(file, path,
                fmt::format("names the prefab \"{}\", which does not exist", p->get<std::string>()));
        auto comps = node.find("components");
        // Leaves this node only; WalkNodes still goes on to its children.
        if (comps == node.end() || !comps->is_array()) return;
        for (const json& c : *comps) {
            if (!c.is_object()) continue;
            auto t = c.find("type");
            const std::string type = t != c.end() && t->is_string() ? t->get<std::string>() : "?";
            // Checks one field that names a resource; a field that is absent, empty or no string
            // counts as no reference. A material "Wood" is looked up as "Materials/Wood", with
            // ".json" or with no extension.
            auto named = [&](const char* field, const std::string& prefix, const char* what) {
                auto f = c.find(field);
                if (f == c.end() || !f->is_string() || f->get<std::string>().empty()) return;
                const std::string value = *f;
                if (!res.Resolve(prefix + value, {".json", ""}))
                    Add(file, path,
                        fmt::format("{} names the {} \"{}\", which does not exist ({}{}.json)", type, what,
                                    value, prefix, value));
            };
            // Has no prefix, so the value must be a path from the resource root.
            named("controller", "", "animation controller");
            named("poses", "Poses/", "pose table");
            named("material", "Materials/", "material");
            if (auto s = c.find("sprite"); s != c.end() && s->is_string() && !s->get<std::string>().empty()) {
                const std::string sprite = *s;
                // Splits at the last slash, so a group may itself hold slashes: "UI/Shop/icon" is
                // "icon" in the group "UI/Shop". Without a slash the group is empty.
                const auto slash = sprite.find_last_of('/');
                const std::string group = slash == std::string::npos ? "" : sprite.substr(0, slash);
                const std::string name = slash == std::string::npos ? sprite : sprite.substr(slash + 1);
                if (!fw::Sprites::Load(group, name))
                    Add(file, path,
                        fmt::format("{} names the sprite \"{}\", which is neither Atlas/{}.png nor in "
                                    "Atlas/{}/atlas.json",
                                    type, sprite, sprite, group));
            }
        }
    });
}

void ContentCheck::CheckPrefabFile(const std::string& file) {
    // The whole path must match, with exactly two digits: "Prefab/Scene/Scene_07.json" is level 7,
    // while other files in that folder are checked as plain prefabs.
    static const std::regex kLevel("Prefab/Scene/Scene_(\\d\\d)\\.json");
    std::smatch m;
    const bool isLevel = std::regex_match(file, m, kLevel);
    // Noted before the build, so a level that cannot be built still counts as existing when its
    // solution is checked.
    if (isLevel) levels_.insert(std::stoi(m[1]));
    fw::SceneObject* o = Build(file);
    // Comes before the null test so that bad references are reported even for a prefab that could
    // not be instantiated.
    CheckReferences(file);
    if (!o) return;
    // The character's prefab holds its skins below its own root, so the root serves as the figure
    // too, without the extra rules for a flat figure.
    if (isLevel)
        CheckLevel(file, std::stoi(m[1]), o);
    else if (file == "Prefab/Player/Char.json")
        CheckSkins(file, o->transform(), o->transform(), false);
    // Destroyed and flushed for each file, so that the built prefabs do not pile up in the scene
    // over the run.
    engine_.scene().Destroy(o);
    engine_.scene().FlushDestroyed();
}

void ContentCheck::CheckWindowFile(const std::string& file) {
    const std::string name = fs::path(file).filename().string();
    // The UI root is built once at start-up with the game around it; its paths are checked here,
    // the rest of it by every run of the game.
    const bool build = name.rfind("Win_", 0) == 0 || file.rfind("ui/Prefab/", 0) == 0;
    // rfind at position 0 is a test for a prefix: "Win_EndWindow.json" and files below
    // "ui/Prefab/" are built, the others only have their references checked.
    if (build) {
        if (fw::SceneObject* o = Build(file)) {
            for (const WindowControl& c : kWindowControls) {
                if (file != c.file) continue;
                // The path starts below the window's root object, whose own name is not part of
                // it.
                fw::Transform* t = o->transform()->Find(c.path);
                if (!t)
                    Add(file, o->name(), fmt::format("no control \"{}\", which the game looks up", c.path));
                else if (*c.component && !HasComponent(t->gameObject(), c.component))
                    Add(file, NodePath(o->transform(), t),
                        fmt::format("the control needs a {}", c.component));
            }
            engine_.scene().Destroy(o);
            engine_.scene().FlushDestroyed();
        }
    }
    CheckReferences(file);
}

// `root` serves only to write node paths in the messages; the skins are looked up below `figure`.
// With `figureContract` each skin's Animator must also have what the flat figure drives. A skin
// that fails an early test is skipped, as the later ones use what it lacks.
void ContentCheck::CheckSkins(const std::string& file, fw::Transform* root, fw::Transform* figure,
                              bool figureContract) {
    for (int id : skinIds_) {
        // Skin 1 has a name of its own; the others put the plain number after "Skin_0", so 2 gives
        // "Skin_02" and 12 gives "Skin_012".
        const std::string skin = id == 1 ? "char_01" : fmt::format("Skin_0{0}", id);
        fw::Transform* t = figure->Find(skin);
        if (!t) {
            Add(file, NodePath(root, figure), fmt::format("no skin child \"{}\" for shop skin {}", skin, id));
            continue;
        }
        const fw::Animator* a = t->gameObject()->GetComponent<fw::Animator>();
        if (!a || !a->runtimeController()) {
            Add(file, NodePath(root, t), "the skin has no Animator with a controller");
            continue;
        }
        if (!figureContract) continue;
        // The flat figure walks with the bool "Walk" and shows what it carries on layer 1.
        const fw::AnimatorController* c = a->runtimeController();
        // A negative index means there is no such parameter, so it is tested before it is used to
        // read the type.
        const int walk = c->FindParameter("Walk");
        if (walk < 0 || c->parameters()[static_cast<size_t>(walk)].type != fw::AnimatorParameterType::Bool)
            Add(file, NodePath(root, t), fmt::format("its Animator ({}) has no bool \"Walk\"", c->path()));
        // Layers count from 0, so a layer 1 needs at least two.
        if (c->layers().size() < 2)
            Add(file, NodePath(root, t),
                fmt::format("its Animator ({}) has no carry layer (layer 1)", c->path()));
    }
}

// Needs levels_ complete, so it runs after the prefab files. It checks both ways: each solution
// must have its level, and each level its solution.
void ContentCheck::CheckSolutions() {
    // "solutions/Scene_07.json" gives the level name "Scene_07" as the first group and "07" as the
    // second.
    static const std::regex kSolution("solutions/(Scene_(\\d\\d))\\.json");
    std::set<int> solved;
    for (const std::string& file : Files("solutions", ".json")) {
        std::smatch m;
        if (!std::regex_match(file, m, kSolution)) continue;
        const std::string level = m[1];
        const int number = std::stoi(m[2]);
        // Marked before the file is loaded, so a solution with an error is reported for that error
        // and not a second time as missing.
        solved.insert(number);
        if (!levels_.count(number)) {
            Add(file, "",
                fmt::format("solves {}, which does not exist (Prefab/Scene/{}.json)", level, level));
            continue;
        }
        std::string error;
        std::optional<Solution> s = Solution::Load(level, error);
        if (!s) {
            Add(file, "", error);
            continue;
        }
        // Objects a walk or face step aims at must exist below the level's item root.
        auto prefab = engine_.resources().LoadPrefab("Prefab/Scene/" + level);
        // Instantiated without Build, as the pass over the prefab files has already reported this
        // level's build lines; for the same reason a level that fails here is passed over
        // silently.
        fw::SceneObject* o =
            prefab ? engine_.resources().Instantiate(prefab.get(), engine_.scene(), nullptr) : nullptr;
        if (!o) continue;
        fw::Transform* items = o->transform()->Find("Item_" + ToolMgr::DisposeInt(number));
        for (const SolutionStep& step : s->steps) {
            // A step with a point names no object, so there is nothing to look up.
            if ((step.kind != StepKind::Walk && step.kind != StepKind::Face) || step.hasPoint) continue;
            // Without an item root each named target counts as not found.
            if (!items || !items->Find(step.path))
                Add(file, fmt::format("step {}", step.index),
                    fmt::format("aims at \"{}\", which is not below the item root of {}", step.path, level));
        }
        engine_.scene().Destroy(o);
        engine_.scene().FlushDestroyed();
    }
    // Runs once all solution files are seen. If the solutions folder is absent, no number is in
    // `solved` and each level is reported.
    for (int number : levels_)
        if (!solved.count(number))
            Add("Prefab/Scene/Scene_" + ToolMgr::DisposeInt(number) + ".json", "",
                fmt::format("has no solution (solutions/Scene_{}.json): every level needs one",
                            ToolMgr::DisposeInt(number)));
}
