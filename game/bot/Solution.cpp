/*
 * Turns the JSON text of a level solution into a list of typed steps, or refuses the whole text
 * with one message. Load fetches the text through the current engine's resources and hands it to
 * Parse, which checks the top-level keys and then passes the entries of "steps" one by one to
 * ReadStep. ReadStep fills in one step and returns the reason for a refusal; the first such reason
 * ends the parse and discards the steps already read. Nothing is kept between calls. The error
 * text is written on failure and left untouched on success, so callers must test the returned
 * optional.
 */
#include "game/bot/Solution.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/resources/JsonText.h"

namespace {

using nlohmann::json;

// The keys a step may carry: exactly one action, plus modifiers.
const char* const kActions[] = {"walk", "face", "wall", "wait", "until", "laydown", "tap", "window"};
// "within" and "timeout" end up in the step; "note" is checked to be text and then dropped.
const char* const kModifiers[] = {"within", "timeout", "note"};

// Longest single wait or step timeout accepted, seconds: a level is given up after 180 s anyway.
constexpr double kLongestWait = 180;

bool IsAction(const std::string& key) {
    for (const char* a : kActions)
        if (key == a) return true;
    return false;
}

bool IsModifier(const std::string& key) {
    for (const char* m : kModifiers)
        if (key == m) return true;
    return false;
}

// `out` may be overwritten even when the result is false, so callers test the result before they
// look at the number.
bool FiniteNumber(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out);
}

/// Reads one step; returns "" or the reason it is refused.
std::string ReadStep(const json& node, SolutionStep& step) {
    if (!node.is_object()) return "a step is an object such as {\"walk\": [0, 5]}";
    std::string action;
    // All keys are checked before any value is read. The library's default object type iterates in
    // key order, not file order: {"walk": ..., "face": ...} is reported as two actions, "face" and
    // "walk".
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (IsAction(it.key())) {
            if (!action.empty()) return fmt::format("two actions, \"{}\" and \"{}\"", action, it.key());
            action = it.key();
        } else if (!IsModifier(it.key())) {
            return fmt::format(
                "unknown key \"{}\" (actions: walk, face, wall, wait, until, laydown, tap, window; "
                "also within, timeout, note)",
                it.key());
        }
    }
    if (action.empty()) return "no action (walk, face, wall, wait, until, laydown, tap or window)";
    // `action` was taken from this object's own keys, so the lookup cannot fail.
    const json& v = node.at(action);

    if (action == "walk" || action == "face" || action == "wall") {
        step.kind = action == "walk" ? StepKind::Walk : action == "face" ? StepKind::Face : StepKind::Wall;
        const std::string bad = fmt::format("\"{}\" expects [x, z], [x, y, z] or an object path", action);
        // Taking the first and last elements serves both lengths: [1, 4] and [1, 2, 4] both give
        // the point (1, 4). The middle height must be a number but is otherwise ignored, and the
        // point's y member holds the level's z.
        if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
            double x = 0, z = 0;
            if (!FiniteNumber(v.front(), x) || !FiniteNumber(v.back(), z) ||
                (v.size() == 3 && !v[1].is_number()))
                return bad;
            step.hasPoint = true;
            step.point = {static_cast<float>(x), static_cast<float>(z)};
        } else if (v.is_string() && !v.get<std::string>().empty()) {
            step.path = v.get<std::string>();
        } else {
            return bad;
        }
    } else if (action == "wait") {
        double s = 0;
        // Zero is accepted here, unlike for "timeout" below.
        if (!FiniteNumber(v, s) || s < 0 || s > kLongestWait)
            return fmt::format("\"wait\" expects seconds from 0 to {}", kLongestWait);
        step.kind = StepKind::Wait;
        step.seconds = static_cast<float>(s);
    } else if (action == "until") {
        step.kind = StepKind::Until;
        const std::string c = v.is_string() ? v.get<std::string>() : "";
        if (c == "key")
            step.condition = BotCondition::Key;
        else if (c == "crate")
            step.condition = BotCondition::Crate;
        else if (c == "empty")
            step.condition = BotCondition::Empty;
        else if (c == "control")
            step.condition = BotCondition::Control;
        else
            return "\"until\" expects \"key\", \"crate\", \"empty\" or \"control\"";
    } else if (action == "laydown") {
        // Compares type as well as value, so false, 1 and "true" are all refused.
        if (v != json(true)) return "\"laydown\" expects true";
        step.kind = StepKind::LayDown;
    } else if (action == "tap") {
        const std::string p = v.is_string() ? v.get<std::string>() : "";
        const auto slash = p.find('/');
        // Text is needed on both sides of the first slash: "MainWindow/" has its slash at 10 and
        // size 11, so it is refused.
        if (slash == std::string::npos || slash == 0 || slash + 1 == p.size())
            return "\"tap\" expects \"Window/path/below/its/root\", such as \"MainWindow/Root/btnNext\"";
        step.kind = StepKind::Tap;
        step.path = p;
    } else {  // window
        // This branch takes whatever the ones above did not: an action added to kActions without
        // its own branch would be read as a window name.
        const std::string w = v.is_string() ? v.get<std::string>() : "";
        if (w.empty() || w.find('/') != std::string::npos)
            return "\"window\" expects a window class name, such as \"EndWindow\"";
        step.kind = StepKind::Window;
        step.path = w;
    }

    // Modifiers come after the action because this check needs step.kind to be set. An absent
    // modifier leaves the step's default in place.
    if (auto it = node.find("within"); it != node.end()) {
        double d = 0;
        if (step.kind != StepKind::Walk && step.kind != StepKind::Wall)
            return "\"within\" belongs to a walk or a wall step";
        if (!FiniteNumber(*it, d) || d <= 0 || d > 10)
            return "\"within\" expects a distance above 0, up to 10";
        step.within = static_cast<float>(d);
    }
    // Accepted with any action, since the kind is not checked.
    if (auto it = node.find("timeout"); it != node.end()) {
        double t = 0;
        if (!FiniteNumber(*it, t) || t <= 0 || t > kLongestWait)
            return fmt::format("\"timeout\" expects seconds above 0, up to {}", kLongestWait);
        step.timeout = static_cast<float>(t);
    }
    if (auto it = node.find("note"); it != node.end() && !it->is_string()) return "\"note\" expects text";
    return "";
}

}  // namespace

// The path has no extension: Load appends ".json", while Exists passes it to the resource lookup
// separately.
std::string Solution::PathFor(const std::string& levelName) {
    return "solutions/" + levelName;
}

std::optional<Solution> Solution::Parse(const std::string& text, const std::string& source,
                                        const std::string& levelName, std::string& error) {
    const json root = fw::ParseJson(text);
    // Tested before the object check so that broken JSON gets its own message.
    if (root.is_discarded()) {
        error = source + ": not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = source + ": expected an object with \"steps\"";
        return std::nullopt;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "level" && it.key() != "steps" && it.key() != "note") {
            error = fmt::format("{}: unknown key \"{}\" (level, note, steps)", source, it.key());
            return std::nullopt;
        }
    }
    if (auto it = root.find("level"); it != root.end()) {
        // "level" is optional, and with an empty `levelName` any text is accepted for it.
        if (!it->is_string() || (!levelName.empty() && it->get<std::string>() != levelName)) {
            error = fmt::format("{}: \"level\" must be \"{}\"", source, levelName);
            return std::nullopt;
        }
    }
    auto steps = root.find("steps");
    // Refusing an empty list here is what keeps `steps` non-empty for users of a parsed solution.
    if (steps == root.end() || !steps->is_array() || steps->empty()) {
        error = source + ": \"steps\" must be a non-empty list";
        return std::nullopt;
    }
    Solution s;
    s.source = source;
    int index = 0;
    for (const json& node : *steps) {
        SolutionStep step;
        // Numbers start at 1, so the step at position 0 of the vector has index 1, the number also
        // used in error messages.
        step.index = ++index;
        std::string why = ReadStep(node, step);
        if (!why.empty()) {
            error = fmt::format("{}: step {}: {}", source, index, why);
            return std::nullopt;
        }
        s.steps.push_back(std::move(step));
    }
    return s;
}

std::optional<Solution> Solution::Load(const std::string& levelName, std::string& error) {
    const std::string path = PathFor(levelName);
    fw::Engine* engine = fw::Engine::TryCurrent();
    // Without a current engine the text stays empty, which is reported below just like a missing
    // file.
    std::optional<std::string> text = engine ? engine->resources().LoadText(path + ".json") : std::nullopt;
    if (!text) {
        error = path + ".json: no such solution file";
        return std::nullopt;
    }
    return Parse(*text, path + ".json", levelName, error);
}

// Looks the file up without parsing it, so Load can still refuse a solution for which this is
// true.
bool Solution::Exists(const std::string& levelName) {
    fw::Engine* engine = fw::Engine::TryCurrent();
    return engine && engine->resources().Resolve(PathFor(levelName), {".json"}).has_value();
}
