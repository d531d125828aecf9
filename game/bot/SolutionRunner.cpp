#include "game/bot/SolutionRunner.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/log/Trace.h"
#include "game/bot/BotFinger.h"
#include "game/bot/SolutionObject.h"
#include "game/levels/SceneView.h"
#include "game/player/Player2DView.h"
#include "game/player/PlayerView.h"

namespace {

constexpr const char* kLayDownButton = "MainWindow/Root/btnLayDown";
// The stick is sent again when the character faces further than this from the target, degrees.
constexpr float kFacingSlack = 4;
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 1 / kRadToDeg;

fw::Vector3 Flat(const fw::Vector3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

SolutionRunner::SolutionRunner(const Solution& solution, BotFinger& finger)
    : solution_(solution), finger_(finger) {}

void SolutionRunner::Restart() {
    index_ = 0;
    started_ = false;
    failure_.clear();
    finger_.Release();
}

std::string SolutionRunner::Where() const {
    if (index_ >= solution_.steps.size()) return "after the last step";
    const SolutionStep& s = solution_.steps[index_];
    return fmt::format("step {} ({})", s.index, s.Describe());
}

fw::Vector2 SolutionRunner::StickFor(const fw::Vector3& worldDir) {
    // The character's yaw is the stick's signed angle from screen up plus the view yaw, and a yaw
    // of a faces world (sin a, 0, cos a); so the stick's angle is the target's yaw less the view's.
    const float yaw = std::atan2(worldDir.x, worldDir.z) * kRadToDeg;
    const float a = (yaw - PlayerView::kViewYaw) * kDegToRad;
    return {std::sin(a), std::cos(a)};
}

Player2DView* SolutionRunner::ShownFigure(const SceneView& level) {
    Player2DView* figure = nullptr;
    for (const auto& plane : level.scene2DViews)
        if (auto* f = dynamic_cast<Player2DView*>(plane->player2DView.get()); f && f->Tran.activeSelf())
            figure = f;
    return figure;
}

bool SolutionRunner::Holds(BotCondition condition, const PlayerView& player, const SceneView& level) {
    // Inside a wall plane the flat figure carries for the character: it may pick an item up there.
    const Player2DView* figure = ShownFigure(level);
    switch (condition) {
        case BotCondition::Key: {
            if (figure && figure->GetState() == State::Key) return true;
            fw::Transform* key = player.keyTran.get();
            return player.keyTran.activeSelf() && key && key->parent() == player.Tran.get();
        }
        case BotCondition::Crate:
            return (figure && figure->GetState() == State::Crate) || player.crateTran.activeSelf();
        case BotCondition::Empty:
            return !player.hasItem && !(figure && figure->HasItem());
        case BotCondition::Control:
            return player.handleEnable;
    }
    return false;
}

void SolutionRunner::Next() {
    ++index_;
    started_ = false;
    if (index_ >= solution_.steps.size() || solution_.steps[index_].kind != StepKind::Walk) finger_.Release();
}

SolutionRunner::Status SolutionRunner::Fail(const std::string& why) {
    failure_ = Where() + ": " + why;
    finger_.Release();
    return Status::Failed;
}

SolutionRunner::Status SolutionRunner::Update(double now, PlayerView& player, SceneView& level) {
    if (!failure_.empty()) return Status::Failed;
    if (index_ >= solution_.steps.size()) return Status::Done;
    const SolutionStep& step = solution_.steps[index_];
    const bool first = !started_;
    if (first) {
        started_ = true;
        stepStart_ = now;
        tapped_ = false;
        if (fw::Trace::Enabled()) {
            // Where each step begins, in the level's own coordinates, for reading a run back.
            fw::Vector3 at;
            if (fw::Transform* me = player.Tran.get(); me && level.Tran())
                at = level.Tran()->InverseTransformPoint(me->position());
            fw::Trace::Emit("autoplay",
                            {{"step", step.index}, {"do", step.Describe()}, {"at", {at.x, at.y, at.z}}});
        }
    }
    if (step.timeout > 0 && now - stepStart_ > step.timeout)
        return Fail(fmt::format("not done within {:g} s", step.timeout));

    switch (step.kind) {
        case StepKind::Walk:
            return Walk(step, first, now, player, level);
        case StepKind::Face:
            return Face(step, player, level);
        case StepKind::Wall:
            return Wall(step, first, now, player, level);
        case StepKind::Wait:
            finger_.Release();
            if (now - stepStart_ >= step.seconds) Next();
            break;
        case StepKind::Until:
            finger_.Release();
            if (Holds(step.condition, player, level)) Next();
            break;
        case StepKind::LayDown:
            finger_.Release();
            if (!tapped_)
                tapped_ = finger_.Tap(kLayDownButton);
            else if (!player.hasItem && player.handleEnable)
                Next();
            break;
        case StepKind::Tap:
            if (finger_.Tap(step.path)) Next();
            break;
        case StepKind::Window:
            finger_.Release();
            if (BotFinger::WindowOpen(step.path)) Next();
            break;
    }
    return Status::Running;
}

std::string SolutionRunner::Target(const SolutionStep& step, SceneView& level, const PlayerView& player,
                                   fw::Vector3& out, bool& carried) {
    carried = false;
    if (step.hasPoint) {
        out = level.Tran()->TransformPoint({step.point.x, 0, step.point.y});
        return "";
    }
    const SolutionObject::Found found = SolutionObject::Find(step.path, level, &player);
    if (!found.at)
        return fmt::format("no object \"{}\" below the item root of {}", step.path, level.LevelName());
    carried = found.carried;
    out = found.at->position();
    return "";
}

SolutionRunner::Status SolutionRunner::Face(const SolutionStep& step, PlayerView& player, SceneView& level) {
    fw::Transform* me = player.Tran.get();
    fw::Vector3 target;
    bool carried = false;
    if (!me || !level.Tran()) return Fail("no character or no level object");
    if (std::string why = Target(step, level, player, target, carried); !why.empty()) return Fail(why);
    // An item in the character's hands has no direction to turn to.
    if (carried) return Fail(fmt::format("the character carries \"{}\"", step.path));
    const fw::Vector3 toTarget = Flat(target - me->position());
    if (toTarget.magnitude() < 1e-3f) return Fail("the character stands on the point it should face");
    if (!player.handleEnable) return Status::Running;
    // Turned once the character has taken a drag toward the point; letting go then stops it
    // after a frame's step or two.
    if (finger_.steering() && fw::Vector3::Angle(Flat(me->forward()), toTarget) <= kFacingSlack) {
        Next();
        finger_.Release();
        return Status::Running;
    }
    finger_.Steer(StickFor(toTarget), true);
    return Status::Running;
}

SolutionRunner::Status SolutionRunner::Walk(const SolutionStep& step, bool first, double now,
                                            PlayerView& player, SceneView& level) {
    fw::Transform* me = player.Tran.get();
    fw::Transform* levelTran = level.Tran();
    if (!me || !levelTran) return Fail("no character or no level object");
    fw::Vector3 target;
    bool carried = false;
    if (std::string why = Target(step, level, player, target, carried); !why.empty()) return Fail(why);
    // A walk to take an item ends once the character holds it: where it stands is where it is.
    if (carried) target = me->position();
    const fw::Vector3 toTarget = Flat(target - me->position());
    const float distance = toTarget.magnitude();
    const bool control = player.handleEnable;
    if (first) {
        best_ = distance;
        bestTime_ = now;
    }
    if (distance <= step.within) {
        hadControl_ = control;
        Next();
        return Status::Running;
    }
    bool refresh = false;
    if (control) {
        if (distance < best_ - kProgress) {
            best_ = distance;
            bestTime_ = now;
        } else if (now - bestTime_ > kStuckSeconds) {
            const fw::Vector3 at = levelTran->InverseTransformPoint(me->position());
            return Fail(fmt::format("stuck at [{:.2f}, {:.2f}], {:.2f} from the target{}", at.x, at.z,
                                    distance, steerRefused_ ? " (the stick could not be pressed)" : ""));
        }
        const float off = fw::Vector3::Angle(Flat(me->forward()), toTarget);
        refresh = !hadControl_ || off > kFacingSlack;
    } else {
        // Time without control (a pick-up, a fall, a cut-scene) is not time spent stuck.
        bestTime_ = now;
    }
    hadControl_ = control;
    steerRefused_ = !finger_.Steer(StickFor(toTarget), refresh);
    return Status::Running;
}

SolutionRunner::Status SolutionRunner::Wall(const SolutionStep& step, bool first, double now,
                                            PlayerView& player, SceneView& level) {
    if (first) {
        figureSeen_ = false;
        figureControl_ = false;
        wallSide_ = 0;
        bestTime_ = now;
        best_ = INFINITY;
    }
    Player2DView* figure = ShownFigure(level);
    if (!figure) {
        // Not in yet (the character still walks in): wait. Gone again: it left by a door.
        if (figureSeen_) {
            Next();
            return Status::Running;
        }
        finger_.Release();
        if (now - stepStart_ > kStuckSeconds) return Fail("the character is not inside a wall plane");
        return Status::Running;
    }
    figureSeen_ = true;
    fw::Vector3 target;
    bool carried = false;
    if (std::string why = Target(step, level, player, target, carried); !why.empty()) return Fail(why);
    fw::Transform* me = figure->Tran.get();
    // The item came along into the plane: the figure holds it already.
    if (carried) {
        Next();
        return Status::Running;
    }
    // Along the surface: the figure's facing when steered right, and how far the target lies that way.
    const fw::Vector3 right =
        fw::Quaternion::Euler(Player2DView::MoveDirOf(figure->dirType, true)) * fw::Vector3::forward();
    const float along = fw::Vector3::Dot(target - me->position(), right);
    const float distance = std::fabs(along);
    if (distance <= step.within) {
        Next();
        return Status::Running;
    }
    const bool control = figure->isHandle;
    if (control) {
        if (distance < best_ - kProgress) {
            best_ = distance;
            bestTime_ = now;
        } else if (now - bestTime_ > kStuckSeconds) {
            return Fail(fmt::format("the figure is stuck {:.2f} along the wall from the target", distance));
        }
    } else {
        bestTime_ = now;
    }
    const int side = along > 0 ? 1 : -1;
    // A figure that has just taken control ignored the drags before it (the entry clears the
    // drag), so the stick is pushed again; likewise when the side changes.
    const bool refresh = (control && !figureControl_) || side != wallSide_;
    figureControl_ = control;
    wallSide_ = side;
    finger_.Steer(fw::Vector2(static_cast<float>(side), 0.1f), refresh);
    return Status::Running;
}
