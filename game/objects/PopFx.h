#pragma once
// PopFx: the short sparkle burst that marks a moment in the level (an item taken, the exit door
// opening): the pooled effect "fx_Sparkle" of group "Particle" (Prefab/Particle/fx_Sparkle),
// played at a point and handed back to the pool once it has burnt out.

#include "engine/math/Math.h"

class PopFx {
  public:
    /// The pooled effect's name in the group "Particle".
    static constexpr const char* kName = "fx_Sparkle";
    /// From the burst to the effect's return to the pool, seconds of game time.
    static constexpr float kSeconds = 1.0f;

    /// Takes the effect from the pool, places it at `at` (world units) and plays its
    /// ParticleSystem; kSeconds later it goes back to the pool. Returns false, and plays nothing,
    /// when the pool cannot hand the effect out (the pool has already logged why).
    static bool Play(const fw::Vector3& at);
};
