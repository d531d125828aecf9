#pragma once
// The HUD's hint button ("Root/hint/btnHint" of the in-level window): once the guide is finished
// it is offered beside the skip button, and like the skip it asks for a rewarded video first
// (placement "Hint"; without a video ready, the tip "Please wait, AD not ready"). When the video
// has rewarded, the next target of the level's solution is shown in the level (SolutionHint).
//
// The component sits on "Root/hint", the button's parent, so that it keeps running while the
// button is hidden.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace fw {
class Button;
}

class HintButton : public fw::Component {
  public:
    /// The placement name of the hint's rewarded video.
    static constexpr const char* kPlace = "Hint";

    /// The button's tap: the video, or the tip when none is ready.
    void OnBtnHintClick();
    /// After the video: shows the hint (SolutionHint::ShowForCurrentLevel).
    static void SuccessAD_Hint();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    fw::Handle<fw::Button> btnHint;  // "btnHint": the button itself
};
