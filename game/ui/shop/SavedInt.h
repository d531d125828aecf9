#pragma once
// Reading an int the shop and coin managers keep in the save, with a check that the key does not
// hold another type (a hand-edited save, a --pref-str): such a value reads as the default, and
// the reader says so once with an error line. So does an int below the counter's smallest sound
// value (a negative balance): it is as bad as a text.

#include <limits>
#include <string>

/// The int under `key`, or `defaultValue` when absent; a key holding another type, or an int
/// below `minValue`, gives `defaultValue` after an error line naming `owner`, the key and the
/// stored value.
int ReadSavedInt(const std::string& key, int defaultValue, const std::string& owner,
                 int minValue = std::numeric_limits<int>::min());

/// The int under `key` if it is at least `minValue`, else `defaultValue` (no line: ReadSavedInt
/// reports a bad value once at start-up).
int SavedIntAtLeast(const std::string& key, int defaultValue, int minValue);
