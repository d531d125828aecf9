/*
 * Starts routines on the current TweenManager with this component as owner, and keeps their
 * handles in `routines` so they can be stopped or counted together. Delays go through
 * StartCoroutine and are tracked alike. Ended handles linger until the next start prunes them.
 */
#include "game/frame/CoDelegator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

fw::RoutineHandle CoDelegator::StartCoroutine(std::function<float()> step) {
    if (!step) {
        fw::Log::Error("CoDelegator: StartCoroutine without a routine");
        return {};
    }
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const fw::RoutineHandle& r) { return !r.IsRunning(); }),
                   routines.end());
    fw::RoutineHandle h =
        fw::TweenManager::Current().StartRoutine(std::move(step), fw::Handle<fw::Component>(this));
    if (h.IsRunning()) routines.push_back(h);
    return h;
}

fw::RoutineHandle CoDelegator::StartDelay(float seconds, std::function<void()> action) {
    // A wait that is negative or not a number would end the routine before the call; it waits
    // one frame instead, as a wait of 0 does.
    float wait = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    // Shared because the step's captures are const in its call and std::function may copy them.
    auto waited = std::make_shared<bool>(false);
    return StartCoroutine([wait, waited, action = std::move(action)]() -> float {
        if (!*waited) {
            *waited = true;
            return wait;
        }
        if (action) action();
        // For 2 seconds, the first step returns 2; the second runs the action and ends the routine
        // with -1.
        return -1;
    });
}

void CoDelegator::StopCoroutine(const fw::RoutineHandle& routine) {
    // A handle not started here matches nothing and is left running.
    for (const auto& r : routines)
        if (r == routine) r.Stop();
}

void CoDelegator::StopAllCoroutines() {
    for (const auto& r : routines) r.Stop();
    routines.clear();
}

int CoDelegator::runningCount() const {
    return static_cast<int>(std::count_if(routines.begin(), routines.end(),
                                          [](const fw::RoutineHandle& r) { return r.IsRunning(); }));
}
