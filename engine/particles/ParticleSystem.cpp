/*
 * Emits, moves, ages and removes the particles of one component. Load fills settings_ from JSON,
 * OnEnable may start a cycle, and Update passes the frame time to Simulate, which first advances
 * and retires the living particles and then emits new ones through Emit and EmitOne. PlaySelf and
 * StopSelf set the cycle state (playing_, emitting_, burstDone_, time_, rateCarry_) that Simulate
 * carries from frame to frame. Positions and velocities are kept in the space chosen by
 * simulationSpace, so readers go through WorldPosition.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneObject.h"

namespace fw {

namespace {

constexpr float kGravity = 9.81f;  // units per second², as the physics world uses
// Must stay above zero: a looping cycle of no length would never use up the frame time in
// Simulate's emission loop.
constexpr float kMinDuration = 0.01f;

// t is not clamped here; Simulate passes a fraction already limited to [0, 1].
Color LerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A missing key is silent, a wrong type is logged, and both leave out unchanged. A single number
// becomes a fixed value, and reversed bounds are sorted: [5, 2] is stored as 2 to 5.
bool ReadRange(const nlohmann::json& j, const char* key, ParticleRange& out) {
    if (!j.contains(key)) return false;
    const auto& v = j[key];
    if (v.is_number()) {
        out = ParticleRange(v.get<float>());
        return true;
    }
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        float a = v[0].get<float>(), b = v[1].get<float>();
        out = ParticleRange(std::min(a, b), std::max(a, b));
        return true;
    }
    Log::ErrorF("ParticleSystem: field \"{}\" must be a number or [min, max], got {}", key, v.dump());
    return false;
}

}  // namespace

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F f) {
    // Without a game object there is no hierarchy to search, so only this system is handled.
    if (!withChildren || !gameObject()) {
        f(this);
        return;
    }
    // Inactive children are included: their state is kept for when they are shown.
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem* ps) { ps->PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSystems(withChildren, [clear](ParticleSystem* ps) { ps->StopSelf(clear); });
}

// Removes the particles but leaves the cycle running, so emission goes on.
void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem* ps) { ps->particles_.clear(); });
}

void ParticleSystem::PlaySelf() {
    // A second call does not restart the cycle or repeat the burst. playing_ stays true until the
    // last particle of a finished cycle has died, so a call in that time is ignored too.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    burstDone_ = false;
    time_ = 0;
    rateCarry_ = 0;
}

// Without clear the living particles remain; Simulate does not test playing_, so they still move
// and age out.
void ParticleSystem::StopSelf(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::SetDuration(float seconds) {
    // NaN and infinity both become the minimum; an endless effect is made with loop instead.
    settings_.duration = std::isfinite(seconds) ? std::max(seconds, kMinDuration) : kMinDuration;
}

// Returns a value in [0, 1): the top 24 bits of a draw fit a float exactly, so the largest result
// is 16777215 / 16777216. Seeding waits for the first draw so that a seed loaded beforehand
// counts. Seed 0 takes one from the engine's generator, or 1 when no engine exists.
float ParticleSystem::Random01() {
    if (!seeded_) {
        seeded_ = true;
        uint32_t seed = settings_.randomSeed;
        if (seed == 0) {
            Engine* e = Engine::TryCurrent();
            seed = e ? e->random().generator()() : 1u;
        }
        rng_.seed(seed);
    }
    // The raw mt19937 output is the same on every standard library; the std distributions are not.
    return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

// Particles over the limit are dropped, not queued: with 95 alive and a limit of 100, Emit(10)
// adds 5.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < settings_.maxParticles; ++i) EmitOne();
}

// Does not check maxParticles; Emit does. The number and order of the random draws are part of the
// result for a fixed seed: adding or moving one changes every particle after it.
void ParticleSystem::EmitOne() {
    const ParticleSettings& s = settings_;
    // Uses up a draw even when min equals max, so fixing a value does not shift the later draws.
    auto pick = [this](const ParticleRange& r) { return r.min + (r.max - r.min) * Random01(); };
    // A direction uniform on the unit sphere (z uniform in [-1, 1], azimuth uniform).
    auto sphereDir = [this]() {
        float z = Random01() * 2 - 1, phi = Random01() * 2 * Mathf::PI;
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        return Vector3{r * std::cos(phi), r * std::sin(phi), z};
    };
    Vector3 pos, dir;
    switch (s.shape) {
        case ParticleShape::Point:
            dir = sphereDir();
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            dir = sphereDir();
            // Mirroring the lower half keeps the directions evenly spread over the upper one.
            if (s.shape == ParticleShape::Hemisphere && dir.z < 0) dir.z = -dir.z;
            // Volume grows with the cube of the radius, so the cube root gives even density: a
            // draw of 0.125 lands at half the radius.
            pos = dir * (s.shapeRadius * std::cbrt(Random01()));
            break;
        }
        case ParticleShape::Cone: {
            // The square root does the same for the area of the base disc: a draw of 0.25 lands at
            // half the radius.
            float rho = s.shapeRadius * std::sqrt(Random01()), theta = Random01() * 2 * Mathf::PI;
            pos = {rho * std::cos(theta), rho * std::sin(theta), 0};
            // Uniform over the cone's solid angle around +z.
            float cosMax = std::cos(Mathf::Clamp(s.shapeAngle, 0, 180) * Mathf::Deg2Rad);
            // shapeAngle is measured from the axis. At 90 degrees cosMax is about 0, so a draw of
            // 0.5 gives a cosine of 0.5, a direction 60 degrees off the axis.
            float cosA = 1 - Random01() * (1 - cosMax), sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
            float az = Random01() * 2 * Mathf::PI;
            dir = {sinA * std::cos(az), sinA * std::sin(az), cosA};
            break;
        }
    }
    Particle p;
    float speed = pick(s.startSpeed);
    // The floor keeps Simulate's division by lifetime valid.
    p.lifetime = std::max(pick(s.startLifetime), 1e-3f);
    p.startSize = p.size = pick(s.startSize);
    if (!s.startColors.empty()) {
        size_t n = s.startColors.size();
        // Three colours and a draw of 0.7 give 2.1, hence index 2; the min keeps the index on the
        // last entry at the upper end.
        p.startColor = s.startColors[std::min(n - 1, static_cast<size_t>(Random01() * n))];
    } else {
        p.startColor = s.startColor;
    }
    p.color = p.startColor;
    const Transform* t = transform();
    // World particles are placed through the transform once, at birth, and do not follow the
    // emitter afterwards. Otherwise the values stay relative to it.
    if (s.simulationSpace == ParticleSimulationSpace::World && t) {
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    // Written this way so that NaN is rejected along with zero and negative times.
    if (!(seconds > 0)) return;
    const ParticleSettings& s = settings_;
    Vector3 gravity{0, -kGravity * s.gravityModifier, 0};
    // Local velocities are in the emitter's space, so gravity is turned into it and still pulls
    // down in the world when the emitter is tilted.
    if (s.simulationSpace == ParticleSimulationSpace::Local && transform())
        gravity = transform()->InverseTransformDirection(gravity);
    // Runs before emission, so new particles start at age 0 in their shape position and first move
    // on the next call.
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity is updated before position: from rest, 0.1 s at modifier 1 gives -0.981 units
        // per second and a drop of 0.0981 units.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        float k = Mathf::Clamp01(p.age / p.lifetime);
        p.color = s.endColor ? LerpColor(p.startColor, *s.endColor, k) : p.startColor;
        // A start size of 2 with endSizeScale 0.5 is 1.5 at half the lifetime.
        p.size = p.startSize * (1 + (s.endSizeScale - 1) * k);
    }
    // Removing the dead before emission frees their places under maxParticles.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    // Emission over this frame's part of the cycle, split where a looping cycle ends.
    float remaining = seconds;
    float duration = std::max(s.duration, kMinDuration);
    // A burst time past the end of the cycle fires at its end rather than not at all.
    float burstAt = Mathf::Clamp(s.burstTime, 0, duration);
    if (time_ > duration) time_ = duration;  // the duration was shortened while playing
    // With a looping duration of 1, time_ at 0.9 and a frame of 0.3, the steps are 0.1 and then
    // 0.2 in the next cycle. A long frame can thus span several cycles, each with its burst.
    while (emitting_ && remaining > 0) {
        float step = std::min(remaining, duration - time_);
        float end = time_ + step;
        if (!burstDone_ && burstAt <= end) {
            burstDone_ = true;
            Emit(s.burstCount);
        }
        // The small allowance keeps a rate of 10/s at 10 particles a second despite rounding in
        // the frame times (0.05 s twenty times is not quite 1 in floats).
        rateCarry_ += s.rateOverTime * step;
        if (rateCarry_ + 1e-4f >= 1) {
            // At 30 per second and steps of 0.05 s the carry reaches 1.5, emits 1 and keeps 0.5;
            // the next step reaches 2 and emits 2. The carry may end slightly below zero, which
            // pays back the allowance.
            int n = static_cast<int>(rateCarry_ + 1e-4f);
            rateCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        time_ = end;
        remaining -= step;
        if (time_ >= duration) {
            if (s.loop) {
                time_ = 0;
                burstDone_ = false;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    // A finished cycle counts as playing until its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Must mirror the choice of space in EmitOne, including the case without a transform.
Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (settings_.simulationSpace == ParticleSimulationSpace::World || !transform()) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::OnEnable() {
    if (settings_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // Clearing playing_ as well lets PlaySelf start a fresh cycle when the component is enabled
    // again.
    StopSelf(true);
}

void ParticleSystem::Update() {
    Simulate(Engine::Current().time().deltaTime());
}

// Works as an overlay: absent fields keep their current values, and a bad field is logged without
// stopping the rest. v, n and text are shared scratch variables, valid only right after a
// successful read.
void ParticleSystem::Load(const nlohmann::json& j) {
    ParticleSettings& s = settings_;
    bool en = true;
    if (ReadField(j, "enabled", en)) SetEnabled(en);
    float v = 0;
    if (ReadField(j, "duration", v)) SetDuration(v);
    ReadField(j, "loop", s.loop);
    ReadField(j, "playOnAwake", s.playOnAwake);
    ReadRange(j, "startLifetime", s.startLifetime);
    // Tested even when the key is absent. The whole range is replaced, so [0, 5] becomes a fixed
    // 1, not 1 to 5.
    if (s.startLifetime.min <= 0) {
        Log::ErrorF("ParticleSystem: startLifetime must be > 0; 1 s is used");
        s.startLifetime = ParticleRange(1);
    }
    ReadRange(j, "startSpeed", s.startSpeed);
    ReadRange(j, "startSize", s.startSize);
    ReadField(j, "startColor", s.startColor);
    if (j.contains("startColors")) {
        // The new list replaces the old one. If no entry can be read it stays empty, and EmitOne
        // falls back to startColor.
        s.startColors.clear();
        const auto& list = j["startColors"];
        if (list.is_array()) {
            for (size_t i = 0; i < list.size(); ++i) {
                // ReadField reads named fields: present each entry as one.
                Color c;
                nlohmann::json one = {{"c", list[i]}};
                if (ReadField(one, "c", c)) s.startColors.push_back(c);
            }
        } else {
            Log::ErrorF("ParticleSystem: \"startColors\" must be an array of colours");
        }
    }
    Color end;
    // Set only when read; without an end colour, particles keep their start colour for life.
    if (ReadField(j, "endColor", end)) s.endColor = end;
    ReadField(j, "endSizeScale", s.endSizeScale);
    ReadField(j, "gravityModifier", s.gravityModifier);
    int n = 0;
    if (ReadField(j, "maxParticles", n)) s.maxParticles = std::max(0, n);
    std::string text;
    if (ReadField(j, "simulationSpace", text)) {
        if (text == "Local" || text == "World")
            s.simulationSpace =
                text == "World" ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
        else
            Log::ErrorF("ParticleSystem: simulationSpace \"{}\" is not Local or World; Local is used", text);
    }
    if (ReadField(j, "rateOverTime", v)) s.rateOverTime = std::max(0.0f, v);
    if (ReadField(j, "burstCount", n)) s.burstCount = std::max(0, n);
    ReadField(j, "burstTime", s.burstTime);
    if (ReadField(j, "shape", text)) {
        if (text == "Cone")
            s.shape = ParticleShape::Cone;
        else if (text == "Sphere")
            s.shape = ParticleShape::Sphere;
        else if (text == "Hemisphere")
            s.shape = ParticleShape::Hemisphere;
        else if (text == "Point")
            s.shape = ParticleShape::Point;
        else
            Log::ErrorF("ParticleSystem: shape \"{}\" is not Cone, Sphere, Hemisphere or Point; Cone is used",
                        text);
    }
    ReadField(j, "shapeAngle", s.shapeAngle);
    ReadField(j, "shapeRadius", s.shapeRadius);
    // A negative number wraps to a large unsigned seed, -1 to 4294967295; 0 asks Random01 to
    // choose one.
    if (ReadField(j, "randomSeed", n)) s.randomSeed = static_cast<uint32_t>(n);
}

}  // namespace fw
