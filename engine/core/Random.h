#pragma once
// The one seedable random generator. Every random choice of the game draws from it, so a run is a
// pure function of its inputs and seed.

#include <cstdint>
#include <random>

namespace fw {

class Random {
  public:
    explicit Random(uint32_t seed = 20261222u) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }
    /// Integer in [min, max); min when max <= min.
    int Range(int min, int max);
    /// Float in [min, max] (inclusive); min when max <= min.
    float Range(float min, float max);
    /// Float in [0, 1].
    float value() { return Range(0.0f, 1.0f); }
    std::mt19937& generator() { return gen_; }

  private:
    std::mt19937 gen_;
};

}  // namespace fw
