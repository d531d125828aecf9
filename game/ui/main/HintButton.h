#pragma once
// The HUD's hint button ("Root/hint/btnHint" of the in-level window): once the guide is finished
// it is offered beside the skip button, and like the skip it asks for a rewarded video first
// (placement "Hint"; without a video ready, the tip "Please wait, AD not ready"). When the video
// has rewarded, the next target of the level's solution is shown in the level: the bot's module
// above this one knows the solutions, so start-up installs the answer in `showHint`.
//
// The component sits on "Root/hint", the button's parent, so that it keeps running while the
// button is hidden.

#include <functional>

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
    /// After the video: shows the hint through `showHint`; an error line when none is installed.
    static void SuccessAD_Hint();
    /// Shows the hint for the level being played; false when it could not. Installed at start-up.
    static inline std::function<bool()> showHint;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    fw::Handle<fw::Button> btnHint;  // "btnHint": the button itself
};
