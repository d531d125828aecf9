#pragma once
// A text asset from the resource store: its name (the last element of its resource path, as the
// store names it) and its whole text.

#include <string>

struct TextAsset {
    std::string name;  // "shop" for "refdata/shop"
    std::string text;  // file contents, bytes as stored (UTF-8)
};
