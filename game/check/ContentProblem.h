#pragma once
// One broken content contract found by ContentCheck: the file, the node inside it and what is
// wrong, so that a content author can go straight to it.

#include <string>

struct ContentProblem {
    std::string file;  // resource file below the content root ("Prefab/Scene/Scene_07.json")
    std::string node;  // path of names from the file's root object ("Scene_07/Item_07/Key"); "" for the file
    std::string what;  // the contract that is broken, in a sentence

    /// "file: node: what" (or "file: what" without a node).
    std::string Describe() const { return file + ": " + (node.empty() ? "" : node + ": ") + what; }
};
