#pragma once
// Procedural poses: the renderer turns an animated model's state (state or clip name and
// normalized time) into a small transform of the model: a breathing scale, a walking bob, a
// squash, a fall, a sink, a press, a door swing, a switch that hides a laser. The mapping is
// content ("Poses/<table>.json"), so a new state name needs no code:
//
//   {"Walk": {"loop": true, "move": {"to": [0, 0.08, 0], "curve": "bounce", "cycles": 2}},
//    "Die":  {"rotate": {"to": [-90, 0, 0], "curve": "ease"}, "pivot": [0, 0, 0]},
//    "Off":  {"visible": false}}
//
// Channels "move" (local units), "rotate" (Euler degrees) and "scale" (factors) go from "from"
// (default: no change) to "to" along "curve": "linear", "ease" (quadratic ease-out), "wave"
// (out and back, smooth), "bounce" (out and back, a hop), "hold" (at "to" throughout); "cycles"
// repeats the curve within one clip length. Rotation and scale turn about "pivot" (local units).
// A looping state uses the fractional part of the normalized time, others clamp it to [0, 1];
// "loop" in an entry overrides what the animator says of its clip.

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/math/Matrix4x4.h"

namespace fw {

/// A model's pose offset in its own local space.
struct Pose {
    Vector3 move;            // local units
    Vector3 rotate;          // Euler degrees, applied about `pivot`
    Vector3 scale{1, 1, 1};  // factors, applied about `pivot`
    Vector3 pivot;           // local units
    bool visible = true;
    /// True when the pose changes nothing.
    bool IsIdentity() const;
    /// This pose blended toward no change by 1 - weight (weight in [0, 1]).
    Pose Weighted(float weight) const;
};

class PoseTable {
  public:
    /// Reads the table; bad entries are error lines naming `source` and are skipped.
    void Load(const nlohmann::json& j, const std::string& source);
    /// The pose for a state (looked up by state name, then by clip name) at `normalizedTime`
    /// (0 at the clip's start, 1 at its end, beyond 1 after loops); `clipLoops` says whether the
    /// clip repeats. The identity pose when neither name is in the table.
    Pose Evaluate(const std::string& state, const std::string& clip, float normalizedTime,
                  bool clipLoops = false) const;
    /// The pose as a matrix: move, then rotation and scale about the pivot.
    static Matrix4x4 ToMatrix(const Pose& pose);
    /// True when the table has an entry of that name.
    bool Has(const std::string& name) const { return entries_.count(name) > 0; }

  private:
    enum class Curve { Linear, Ease, Wave, Bounce, Hold };
    struct Channel {
        bool used = false;
        Vector3 from, to;
        Curve curve = Curve::Linear;
        float cycles = 1;
    };
    struct Entry {
        bool loop = false;
        bool loopSet = false;  // the entry names "loop" itself
        Channel move, rotate, scale;
        Vector3 pivot;
        bool visible = true;
    };
    static float Shape(Curve c, float t);
    static Vector3 Sample(const Channel& ch, float t, const Vector3& rest);
    bool ReadChannel(const nlohmann::json& j, const char* key, Channel& ch, const Vector3& rest,
                     const std::string& where);

    std::map<std::string, Entry> entries_;
};

/// Pose tables by name, loaded from "Poses/<name>" on first use (an engine service; a missing
/// table is one error line and an empty table).
class PoseLibrary : public EngineService {
  public:
    explicit PoseLibrary(Engine& engine) : engine_(engine) {}
    /// The table `name`; never null.
    const PoseTable& Get(const std::string& name);

  private:
    Engine& engine_;
    std::map<std::string, std::unique_ptr<PoseTable>> tables_;
};

}  // namespace fw
