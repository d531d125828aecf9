#pragma once
// ParticleSystem: a simple emitter of coloured point sprites (confetti, sparkles, splashes,
// trails). It simulates on the CPU every frame on game time, with its own random generator seeded
// from the engine's (or from a fixed seed), so a run repeats exactly; the renderer reads the live
// particles (world position, colour, size) and draws each as a camera-facing square.
//
// A system plays in cycles of `duration` seconds: each cycle emits `burstCount` particles at
// `burstTime` and `rateOverTime` particles per second. A looping system starts the next cycle;
// a non-looping one stops emitting at the end of its cycle and stays playing until its last
// particle has died (duration + lifetime). Stop ends the playing at once: no more particles are
// emitted, and those alive fly on until they die unless Stop is asked to clear them.
//
// With playOnAwake the system starts each time its object becomes active (pooled effects replay
// when handed out again); deactivating the object stops it and clears its particles.
//
// Prefab fields: "duration", "loop", "playOnAwake", "startLifetime", "startSpeed", "startSize"
// (a number, or [min, max] for a uniform random pick per particle), "startColor", "startColors"
// (an array of colours, one picked at random per particle), "endColor" (colour reached at the end
// of life; absent: the colour stays), "endSizeScale", "gravityModifier", "maxParticles",
// "simulationSpace" ("Local" or "World"), "rateOverTime", "burstCount", "burstTime", "shape"
// ("Cone", "Sphere", "Hemisphere", "Point"), "shapeAngle" (degrees), "shapeRadius", "randomSeed"
// (0: drawn from the engine's generator), "enabled".

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace fw {

/// Where particles are emitted from, in the system's local space. Cone: from a disc of
/// shapeRadius in the local x-y plane, within shapeAngle of local +z. Sphere: from a ball of
/// shapeRadius, outward. Hemisphere: the +z half of the sphere. Point: from the origin, in every
/// direction.
enum class ParticleShape { Cone, Sphere, Hemisphere, Point };

/// Local: particles move with the system's transform. World: once emitted they stay in the world
/// (trails behind a moving object).
enum class ParticleSimulationSpace { Local, World };

/// A value drawn uniformly from [min, max] for each particle.
struct ParticleRange {
    float min = 0, max = 0;
    ParticleRange() = default;
    ParticleRange(float v) : min(v), max(v) {}  // NOLINT: a constant converts implicitly
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleSettings {
    float duration = 5;  // seconds per cycle, >= 0.01
    bool loop = true;
    bool playOnAwake = true;
    ParticleRange startLifetime{5};  // seconds, > 0
    ParticleRange startSpeed{5};     // world units per second
    ParticleRange startSize{1};      // world units (the drawn square's side)
    Color startColor = Color::white();
    std::vector<Color> startColors;  // when not empty, each particle picks one of these instead
    std::optional<Color> endColor;   // colour at the end of life (linear blend); none: unchanged
    float endSizeScale = 1;          // size multiplier at the end of life (linear blend)
    float gravityModifier = 0;       // multiples of 9.81 units/s² downward (world -y)
    int maxParticles = 1000;         // live particles at most; emission beyond it is dropped
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float rateOverTime = 10;  // particles per second while emitting
    int burstCount = 0;       // particles emitted at once at burstTime of each cycle
    float burstTime = 0;      // seconds into the cycle, in [0, duration)
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;    // degrees (Cone)
    float shapeRadius = 1;    // world units
    uint32_t randomSeed = 0;  // 0: drawn once from the engine's generator on the first emission
};

/// One live particle. Position and velocity are in the simulation space (world, or the system's
/// local space); use ParticleSystem::WorldPosition for drawing.
struct Particle {
    Vector3 position;
    Vector3 velocity;  // units per second
    Color startColor;
    Color color;  // current colour
    float startSize = 1;
    float size = 1;      // current size, world units
    float age = 0;       // seconds since emission
    float lifetime = 1;  // seconds; the particle dies when age reaches it
};

class ParticleSystem : public Component {
  public:
    /// Starts playing (a new cycle at time 0) unless already playing; with children, also every
    /// particle system below this object.
    void Play(bool withChildren = true);
    /// Stops emitting and playing; `clear` also removes the live particles. With children, also
    /// every particle system below.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle (playing goes on). With children, also every system below.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (playing or not), within maxParticles.
    void Emit(int count);
    /// Advances the simulation by `seconds` of game time (what Update does with the frame time);
    /// values <= 0 do nothing.
    void Simulate(float seconds);

    /// True from Play until Stop, or for a non-looping system until its cycle has ended and its
    /// last particle has died.
    bool isPlaying() const { return playing_; }
    /// True while new particles are being emitted.
    bool isEmitting() const { return emitting_; }
    /// True while playing or while particles are alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    float duration() const { return settings_.duration; }
    /// Cycle length in seconds; values below 0.01 are raised to it.
    void SetDuration(float seconds);
    bool loop() const { return settings_.loop; }
    void SetLoop(bool l) { settings_.loop = l; }
    bool playOnAwake() const { return settings_.playOnAwake; }
    void SetPlayOnAwake(bool p) { settings_.playOnAwake = p; }
    /// Every setting; changes apply to particles emitted afterwards.
    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    /// Live particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// A particle's position in world units.
    Vector3 WorldPosition(const Particle& p) const;

    /// Reads the prefab fields listed at the top; bad values: error line, default kept.
    void Load(const nlohmann::json& fields) override;
    /// Starts playing when playOnAwake.
    void OnEnable() override;
    /// Stops and clears.
    void OnDisable() override;
    /// Simulate() by the frame's game time.
    void Update() override;

  private:
    void PlaySelf();
    void StopSelf(bool clear);
    void EmitOne();
    float Random01();
    template <class F>
    void ForSystems(bool withChildren, F f);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDone_ = false;  // this cycle's burst has been emitted
    float time_ = 0;          // seconds into the cycle
    float rateCarry_ = 0;     // fraction of a particle owed by the rate emission
};

}  // namespace fw
