#pragma once
// The screen's safe-area insets: how far in from each edge controls must stay clear of a notch,
// rounded corners or a home bar, in screen pixels. Zero on a desktop window and headless.

namespace fw {

struct SafeInsets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

}  // namespace fw
