#include "engine/render/RenderScale.h"

#include <algorithm>

namespace fw::render {

namespace {
constexpr float kStall = 0.25f;      // seconds: not a drawing cost
constexpr float kOver = 1.05f;       // of the budget: a missed frame
constexpr float kWellInside = 0.7f;  // of the budget: room to draw more pixels
constexpr int kWindow = 10;          // frames a down step looks at
constexpr int kOverToStep = 3;       // missed frames in that window that step down
constexpr int kInsideToStep = 120;   // consecutive roomy frames that step up
constexpr float kDownStep = 0.1f;
constexpr float kUpStep = 0.05f;
}  // namespace

void RenderScale::Configure(float fixed, float budgetSeconds) {
    const float f = fixed > 0 ? std::clamp(fixed, kMinScale, 1.0f) : 0;
    const float b = budgetSeconds > 0 ? budgetSeconds : budget_;
    if (f == fixed_ && b == budget_) return;  // called every frame: only a change restarts the count
    fixed_ = f;
    budget_ = b;
    over_ = seen_ = inside_ = 0;
}

float RenderScale::AddFrame(float seconds) {
    if (fixed_ > 0 || !(seconds >= 0) || seconds >= kStall) return scale();
    if (seconds > budget_ * kOver) ++over_;
    inside_ = seconds < budget_ * kWellInside ? inside_ + 1 : 0;
    if (over_ >= kOverToStep) {
        scale_ = std::max(kMinScale, scale_ - kDownStep);
        over_ = seen_ = inside_ = 0;
    } else if (++seen_ >= kWindow) {
        over_ = seen_ = 0;
    }
    if (inside_ >= kInsideToStep) {
        scale_ = std::min(1.0f, scale_ + kUpStep);
        inside_ = 0;
    }
    return scale_;
}

}  // namespace fw::render
