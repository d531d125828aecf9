#pragma once
// Easing curves of the tween manager: each maps the linear progress of a tween (elapsed time over
// duration, in [0, 1]) to the eased progress used to blend between its start and end values.

namespace fw {

enum class Ease {
    Linear,   // straight ramp
    InSine,   // starts slowly: 1 - cos(t * pi / 2)
    OutSine,  // ends slowly: sin(t * pi / 2)
    Flash,    // ramps between start and end `flashes` times; one flash is a straight ramp
    OutQuad,  // ends slowly: 1 - (1 - t)^2; the default of every tween
};

/// The ease a tween has when none is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for linear progress `t` (clamped to [0, 1]). Every curve gives exactly 0 at
/// t = 0; every curve gives exactly 1 at t = 1, except Flash with an even number of flashes, which
/// ends back at 0. `flashes` below 1 count as 1.
float EvaluateEase(Ease ease, float t, int flashes = 1);

/// The ease's name as written in code ("Linear", "InSine", ...).
const char* ToString(Ease ease);

}  // namespace fw
