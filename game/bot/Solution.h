#pragma once
// A level solution: the steps the autoplay bot performs to finish one level file, read from
// "solutions/Scene_NN" below the content root (format: content/solutions/README.md).
//
// Parsing is strict, so that a typo is found when the file is read rather than as a level the
// bot mysteriously fails: an unknown key, a step with no action or two, or a value of the wrong
// form is an error naming the file and the step, and the whole solution is refused.

#include <optional>
#include <string>
#include <vector>

#include "game/bot/SolutionStep.h"

class Solution {
  public:
    std::string source;               // where it came from ("solutions/Scene_01.json")
    std::vector<SolutionStep> steps;  // in file order, never empty

    /// The resource path of a level file's solution: "solutions/" + `levelName` ("Scene_01").
    static std::string PathFor(const std::string& levelName);
    /// Parses solution text; `source` names it in errors. Empty, with `error` set to
    /// "<source>: step N: <reason>" (or "<source>: <reason>"), when the text is not a valid
    /// solution. `levelName` ("Scene_01"; may be empty) must match the file's "level" if given.
    static std::optional<Solution> Parse(const std::string& text, const std::string& source,
                                         const std::string& levelName, std::string& error);
    /// Loads and parses the solution of `levelName` from the current engine's content root.
    /// Empty, with `error` set, when the file is missing or invalid.
    static std::optional<Solution> Load(const std::string& levelName, std::string& error);
    /// True when the current engine's content root has a solution file for `levelName`.
    static bool Exists(const std::string& levelName);
};
