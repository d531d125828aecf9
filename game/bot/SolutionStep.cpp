/*
 * Words a step for progress and failure lines, by its kind and, for the steps that aim at
 * something, by whether they hold a point or a path.
 */
#include "game/bot/SolutionStep.h"

#include <fmt/format.h>

std::string SolutionStep::Describe() const {
    switch (kind) {
        case StepKind::Walk:
            // The g format drops trailing zeros: a point of 2.50 and 3.0 reads "walk to [2.5, 3]".
            return hasPoint ? fmt::format("walk to [{:g}, {:g}]", point.x, point.y) : "walk to " + path;
        case StepKind::Face:
            return hasPoint ? fmt::format("face [{:g}, {:g}]", point.x, point.y) : "face " + path;
        case StepKind::Wall:
            return hasPoint ? fmt::format("along the wall to [{:g}, {:g}]", point.x, point.y)
                            : "along the wall to " + path;
        case StepKind::Wait:
            return fmt::format("wait {:g} s", seconds);
        case StepKind::Until:
            switch (condition) {
                case BotCondition::Key:
                    return "until carrying the key";
                case BotCondition::Crate:
                    return "until carrying a crate";
                case BotCondition::Empty:
                    return "until empty-handed";
                case BotCondition::Control:
                    return "until in control";
            }
            // Each listed condition has returned by now; a value outside the enum falls through to
            // the "?" at the end.
            break;
        case StepKind::LayDown:
            return "lay down";
        case StepKind::Tap:
            return "tap " + path;
        case StepKind::Window:
            return "window " + path;
    }
    return "?";
}
