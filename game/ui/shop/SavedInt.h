#pragma once
// Reading an int the shop and coin managers keep in the save, with a check that the key does not
// hold another type (a hand-edited save, a --pref-str): such a value reads as the default, and
// the reader says so once with an error line.

#include <string>

/// The int under `key`, or `defaultValue` when absent; a key holding another type gives
/// `defaultValue` after an error line naming `owner`, the key and the stored text.
int ReadSavedInt(const std::string& key, int defaultValue, const std::string& owner);
