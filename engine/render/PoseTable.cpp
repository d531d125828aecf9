/*
 * Turns an animator state and time into a small transform, driven by JSON entries. PoseLibrary
 * loads a table once and keeps it; Evaluate picks an entry, brings the time into one clip length
 * and samples its move, rotate and scale channels. Each channel runs the time through its cycles
 * and curve to blend `from` and `to`. The resulting pose can be faded with Weighted and made into
 * a matrix with ToMatrix.
 */
#include "engine/render/PoseTable.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/resources/JsonText.h"
#include "engine/scene/JsonFields.h"

namespace fw {

bool Pose::IsIdentity() const {
    // The pivot is left out because without rotation or scaling its two translations in ToMatrix
    // cancel.
    return visible && move == Vector3{} && rotate == Vector3{} && scale == Vector3::one();
}

Pose Pose::Weighted(float w) const {
    w = Mathf::Clamp01(w);
    Pose p = *this;
    p.move = move * w;
    p.rotate = rotate * w;
    // Scale fades toward one, not zero: a factor of 0.5 at weight 0.5 gives 1 + (0.5 - 1) * 0.5 =
    // 0.75.
    p.scale = Vector3::one() + (scale - Vector3::one()) * w;
    // Visibility cannot be blended, so a hiding pose takes effect from weight 0.5 up.
    p.visible = visible || w < 0.5f;
    return p;
}

// Maps [0, 1] to a blend factor. At t = 0.5 ease gives 0.75, while wave and bounce reach 1 and
// then return to 0 at t = 1.
float PoseTable::Shape(Curve c, float t) {
    switch (c) {
        case Curve::Linear:
            return t;
        case Curve::Ease:
            return 1 - (1 - t) * (1 - t);
        case Curve::Wave:
            return 0.5f - 0.5f * std::cos(2 * Mathf::PI * t);
        case Curve::Bounce:
            return std::fabs(std::sin(Mathf::PI * t));
        case Curve::Hold:
            return 1;
    }
    return t;
}

Vector3 PoseTable::Sample(const Channel& ch, float t, const Vector3& rest) {
    if (!ch.used) return rest;
    // With 2 cycles, t = 0.75 gives u = 1.5, which is the middle of the second cycle (0.5). At t =
    // 1, u = 2 becomes 1 instead of wrapping to 0, so a linear channel ends at `to`.
    float u = t * ch.cycles;
    // Within a cycle; the very end of the last cycle stays at its end value.
    if (u > 0 && ch.cycles > 1) u = (u >= ch.cycles) ? 1.0f : u - std::floor(u);
    return ch.from + (ch.to - ch.from) * Shape(ch.curve, Mathf::Clamp01(u));
}

bool PoseTable::ReadChannel(const nlohmann::json& j, const char* key, Channel& ch, const Vector3& rest,
                            const std::string& where) {
    // A missing channel is not an error: it stays unused and Sample returns the rest value.
    if (!j.contains(key)) return true;
    const auto& c = j[key];
    if (!c.is_object()) {
        Log::ErrorF("{}: \"{}\" must be an object", where, key);
        return false;
    }
    ch.used = true;
    // Both ends start at rest, so an omitted "from" or "to" means no change: zero for move and
    // rotate, one for scale.
    ch.from = rest;
    ch.to = rest;
    ReadField(c, "from", ch.from);
    ReadField(c, "to", ch.to);
    std::string curve;
    if (ReadField(c, "curve", curve)) {
        static const std::pair<const char*, Curve> kCurves[] = {{"linear", Curve::Linear},
                                                                {"ease", Curve::Ease},
                                                                {"wave", Curve::Wave},
                                                                {"bounce", Curve::Bounce},
                                                                {"hold", Curve::Hold}};
        bool found = false;
        for (const auto& [n, v] : kCurves)
            if (curve == n) ch.curve = v, found = true;
        if (!found) Log::ErrorF("{}: unknown curve \"{}\"; using linear", where, curve);
    }
    if (ReadField(c, "cycles", ch.cycles) && ch.cycles <= 0) {
        Log::ErrorF("{}: cycles must be above 0; using 1", where);
        ch.cycles = 1;
    }
    return true;
}

void PoseTable::Load(const nlohmann::json& j, const std::string& source) {
    if (!j.is_object()) {
        Log::ErrorF("pose table {}: not a JSON object", source);
        return;
    }
    for (auto& [name, e] : j.items()) {
        const std::string where = "pose table " + source + ", entry " + name;
        if (!e.is_object()) {
            Log::ErrorF("{}: not an object; skipped", where);
            continue;
        }
        Entry entry;
        entry.loopSet = ReadField(e, "loop", entry.loop);
        ReadField(e, "pivot", entry.pivot);
        ReadField(e, "visible", entry.visible);
        // A channel that is not an object drops the whole entry; since the table is written only
        // after all three succeed, an earlier entry of that name survives.
        if (!ReadChannel(e, "move", entry.move, {}, where) ||
            !ReadChannel(e, "rotate", entry.rotate, {}, where) ||
            !ReadChannel(e, "scale", entry.scale, Vector3::one(), where))
            continue;
        entries_[name] = entry;
    }
}

Matrix4x4 PoseTable::ToMatrix(const Pose& p) {
    // Read from the right: the pivot goes to the origin, scale and rotation act there, then it
    // moves back with the offset added. With pivot y = 1 and scale 2, a point at y = 2 ends at y =
    // 3.
    return Matrix4x4::Translate(p.move + p.pivot) * Matrix4x4::Rotate(Quaternion::Euler(p.rotate)) *
           Matrix4x4::Scale(p.scale) * Matrix4x4::Translate(-p.pivot);
}

Pose PoseTable::Evaluate(const std::string& state, const std::string& clip, float normalizedTime,
                         bool clipLoops) const {
    auto it = entries_.find(state);
    if (it == entries_.end()) it = entries_.find(clip);
    if (it == entries_.end()) return {};
    const Entry& e = it->second;
    float t = normalizedTime;
    // Infinity or NaN would otherwise pass through the floor or clamp into the pose.
    if (!std::isfinite(t)) t = 0;
    const bool loop = e.loopSet ? e.loop : clipLoops;
    // Looping turns 2.25 into 0.25 and exactly 1 into 0; without looping both become 1.
    t = loop ? t - std::floor(t) : Mathf::Clamp01(t);
    Pose p;
    p.move = Sample(e.move, t, {});
    p.rotate = Sample(e.rotate, t, {});
    p.scale = Sample(e.scale, t, Vector3::one());
    p.pivot = e.pivot;
    p.visible = e.visible;
    return p;
}

const PoseTable& PoseLibrary::Get(const std::string& name) {
    auto it = tables_.find(name);
    if (it != tables_.end()) return *it->second;
    auto t = std::make_unique<PoseTable>();
    const std::string path = "Poses/" + name;
    if (auto text = engine_.resources().LoadText(path)) {
        nlohmann::json j = ParseJson(*text);
        if (j.is_discarded())
            Log::ErrorF("pose table {}: malformed JSON; no poses", path);
        else
            t->Load(j, path);
    } else {
        Log::ErrorF("pose table {}: not found; no poses", path);
    }
    const PoseTable& ref = *t;
    // Stored even when loading failed, so the error is logged once and later calls get the same
    // empty table. The map holds pointers, so returned references stay valid as more tables are
    // added.
    tables_[name] = std::move(t);
    return ref;
}

}  // namespace fw
