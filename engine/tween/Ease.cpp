#include "engine/tween/Ease.h"

#include <cmath>

namespace fw {

float EvaluateEase(Ease ease, float t, int flashes) {
    // Clamping also turns NaN into 0: `!(t > 0)` holds for it.
    if (!(t > 0)) return 0;
    if (t >= 1) t = 1;
    constexpr double kHalfPi = 1.5707963267948966;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return t == 1 ? 1.0f : static_cast<float>(1.0 - std::cos(t * kHalfPi));
        case Ease::OutSine:
            return t == 1 ? 1.0f : static_cast<float>(std::sin(t * kHalfPi));
        case Ease::Flash: {
            // A triangle wave: flash k (1-based) ramps up when k is odd and down when it is even.
            if (flashes <= 1) return t;
            double s = static_cast<double>(t) * flashes;
            int k = static_cast<int>(std::ceil(s));
            double u = s - (k - 1);
            return static_cast<float>(k % 2 == 1 ? u : 1.0 - u);
        }
        case Ease::OutQuad:
            return t * (2.0f - t);
    }
    return t;
}

const char* ToString(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::Flash:
            return "Flash";
        case Ease::OutQuad:
            return "OutQuad";
    }
    return "?";
}

}  // namespace fw
