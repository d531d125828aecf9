#include "game/bot/SolutionHint.h"

#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/bot/Solution.h"
#include "game/bot/SolutionObject.h"
#include "game/levels/SceneMgr.h"
#include "game/levels/SceneView.h"
#include "game/objects/CrateView.h"
#include "game/objects/KeyView.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"
#include "game/util/ToolMgr.h"

namespace {

constexpr const char* kMark = "Prefab/Kit/GuideMark";
// The mark stands on the floor under the target: found by a ray from this high above it.
constexpr float kRayHeight = 12;
// The item to take pulses this often while the mark is shown, seconds.
constexpr float kPulseEvery = 0.8f;

/// One walk of the solution: where it ends and which step it is.
struct Leg {
    fw::Vector3 end;
    size_t stepIndex = 0;           // into Solution::steps
    fw::Transform* take = nullptr;  // the key or crate it walks into; null for none
};

float GroundDistance(const fw::Vector3& a, const fw::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// Distance on the ground plane from `p` to the segment a-b.
float DistanceToLeg(const fw::Vector3& p, const fw::Vector3& a, const fw::Vector3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

bool Taken(const fw::Handle<fw::SceneObject>& go) {
    const fw::SceneObject* o = go.Get();
    return o && !o->activeSelf();
}

}  // namespace

std::optional<SolutionHint::Target> SolutionHint::Next(const Solution& solution, SceneView& level,
                                                       const fw::Vector3& at, bool handsEmpty,
                                                       const PlayerView* player) {
    fw::Transform* levelTran = level.Tran();
    fw::Transform* items = level.itemRootTran();
    if (!levelTran || !items) return std::nullopt;
    const bool keyTaken = level.keyView && Taken(level.keyView->go);
    fw::Transform* laidKey = SolutionObject::LaidKey(player);
    int cratesTaken = 0;
    for (const auto& c : level.crateViews) cratesTaken += c && Taken(c->go) ? 1 : 0;

    std::vector<Leg> legs;
    size_t passed = 0;  // legs before this one are done
    int cratesWaited = 0;
    bool lastTaken = false;  // the item of the latest "until" step has been taken
    bool lastKey = false;    // the latest "until" step waits for the key
    bool keyLaid = false;    // the route has put the key down before this step
    for (size_t i = 0; i < solution.steps.size(); ++i) {
        const SolutionStep& step = solution.steps[i];
        if (step.kind == StepKind::Walk) {
            Leg leg;
            leg.stepIndex = i;
            if (step.hasPoint) {
                leg.end = levelTran->TransformPoint({step.point.x, 0, step.point.y});
            } else {
                const SolutionObject::Found found = SolutionObject::Find(step.path, level, player);
                if (!found.at) continue;
                leg.end = found.at->position();
                if (found.item) leg.take = found.at;
                // Walking into an item that is gone or in hand: that part of the route is behind
                // the player.
                if (found.carried || !found.at->gameObject()->activeSelf()) passed = legs.size() + 1;
            }
            legs.push_back(leg);
        } else if (step.kind == StepKind::Until) {
            // Taking the key again after the route put it down is not done while it lies there.
            if (step.condition == BotCondition::Key) lastTaken = keyTaken && !(keyLaid && laidKey);
            if (step.condition == BotCondition::Key || step.condition == BotCondition::Crate)
                lastKey = step.condition == BotCondition::Key;
            if (step.condition == BotCondition::Crate) lastTaken = ++cratesWaited <= cratesTaken;
            if ((step.condition == BotCondition::Key || step.condition == BotCondition::Crate) && lastTaken)
                passed = legs.size();
        } else if (step.kind == StepKind::LayDown) {
            if (lastTaken && handsEmpty) passed = legs.size();
            keyLaid = keyLaid || lastKey;
        }
    }
    if (legs.empty()) return std::nullopt;
    if (passed >= legs.size()) passed = legs.size() - 1;

    std::vector<float> distance(legs.size(), std::numeric_limits<float>::infinity());
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t k = passed; k < legs.size(); ++k) {
        const fw::Vector3 start = k == 0 ? levelTran->position() : legs[k - 1].end;
        distance[k] = DistanceToLeg(at, start, legs[k].end);
        nearest = std::fmin(nearest, distance[k]);
    }
    size_t best = passed;
    while (distance[best] > nearest + kSameLeg) ++best;
    if (GroundDistance(at, legs[best].end) < kReached && best + 1 < legs.size()) ++best;
    const Leg& leg = legs[best];

    Target target;
    target.point = leg.end;
    target.step = solution.steps[leg.stepIndex].index;
    target.take = leg.take;
    // The walks up to an "until key" or "until crate" take that item on the way: it pulses.
    size_t next = leg.stepIndex + 1;
    while (!target.take && next < solution.steps.size() && solution.steps[next].kind == StepKind::Walk)
        ++next;
    if (!target.take && next < solution.steps.size() && solution.steps[next].kind == StepKind::Until) {
        const SolutionStep& until = solution.steps[next];
        fw::SceneObject* key = level.keyView ? level.keyView->go.Get() : nullptr;
        if (until.condition == BotCondition::Key)
            target.take = key && key->activeSelf() ? key->transform() : laidKey;
        if (until.condition == BotCondition::Crate) {
            // The level crates still in place and the crates put down, nearest to the leg's end.
            std::vector<fw::SceneObject*> crates;
            for (const auto& c : level.crateViews) crates.push_back(c ? c->go.Get() : nullptr);
            if (player)
                for (const auto& c : player->crateCloneList) crates.push_back(c ? c->go.Get() : nullptr);
            float nearest = std::numeric_limits<float>::infinity();
            for (fw::SceneObject* o : crates) {
                if (!o || !o->activeSelf()) continue;
                if (float d = GroundDistance(o->transform()->position(), leg.end); d < nearest) {
                    nearest = d;
                    target.take = o->transform();
                }
            }
        }
    }
    return target;
}

bool SolutionHint::ShowForCurrentLevel() {
    SceneView* level = SceneMgr::HasInstance() ? SceneMgr::Instance().curSceneView.get() : nullptr;
    PlayerView* player = PlayerMgr::HasInstance() ? PlayerMgr::Instance().player.get() : nullptr;
    fw::Transform* me = player ? player->Tran.get() : nullptr;
    if (!level || !level->Tran() || !me) {
        fw::Log::Error("hint: no level or no character to show a hint for");
        return false;
    }
    std::string error;
    // The file the level was built from: its two digits, as the level view read them.
    std::optional<Solution> solution = Solution::Load("Scene_" + level->id, error);
    if (!solution) {
        fw::Log::Error("hint: " + error);
        return false;
    }
    std::optional<Target> target = Next(*solution, *level, me->position(), !player->hasItem, player);
    if (!target) {
        fw::Log::Error("hint: " + solution->source + " has no walk to show");
        return false;
    }

    fw::Vector3 point = target->point;
    fw::RaycastHit hit;
    if (!target->take &&
        fw::Physics::Raycast(point + fw::Vector3(0, kRayHeight, 0), fw::Vector3(0, -1, 0), hit))
        point.y = hit.point.y;
    fw::Engine& engine = fw::Engine::Current();
    auto prefab = engine.resources().LoadPrefab(kMark);
    fw::SceneObject* mark =
        prefab ? engine.resources().Instantiate(prefab.get(), engine.scene(), level->Tran()) : nullptr;
    if (mark) {
        mark->SetName("Hint");
        mark->transform()->SetPosition(point);
        fw::Handle<fw::SceneObject> handle(mark);
        ToolMgr::Instance().Timer(kShowSeconds, [handle] {
            if (fw::SceneObject* o = handle.Get()) fw::Engine::Current().scene().Destroy(o);
        });
    }
    if (target->take) {
        fw::Handle<fw::SceneObject> take(target->take->gameObject());
        for (float t = 0; t < kShowSeconds; t += kPulseEvery)
            ToolMgr::Instance().Timer(t, [take] {
                if (fw::SceneObject* o = take.Get(); o && o->activeInHierarchy())
                    ToolMgr::Instance().Spring(o->transform());
            });
    }
    const fw::Vector3 local = level->Tran()->InverseTransformPoint(point);
    fw::Log::InfoF("hint: step {} of {}, at [{:.2f}, {:.2f}]{}", target->step, solution->source, local.x,
                   local.z, target->take ? " taking " + target->take->gameObject()->name() : std::string());
    if (fw::Trace::Enabled())
        fw::Trace::Emit("hint", {{"step", target->step},
                                 {"at", {local.x, local.z}},
                                 {"take", target->take ? target->take->gameObject()->name() : ""}});
    return true;
}
