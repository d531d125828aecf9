#pragma once
// Adding to a saved counter (coins, level numbers, skin progress) without overflowing: a counter
// at the int limit stays there, so a long-lived save can never wrap to a large negative value.

#include <string>

/// a + b held within [INT_MIN, INT_MAX]; a sum that had to be held writes one error line naming
/// `what` (for example "Gold") and the two operands.
int SaturatingAdd(int a, int b, const std::string& what);
