#pragma once
// ButtonView: a coloured floor button that a crate holds down. This is the part the character
// talks to: it places its crate on the button (PressOn) and takes it off again (BtnUp). The
// button's own behaviour (showing the crate, the camera cut-scene, its linked door and fence)
// comes with the buttons themselves; until then both calls do nothing here.

#include "game/objects/ObjectView.h"

class CrateView;

class ButtonView : public ObjectView {
  public:
    /// The character has placed its crate on the button; `crate` is the level crate it came from,
    /// or null for a crate taken off a button.
    virtual void PressOn(CrateView* crate) { (void)crate; }
    /// The character has taken the crate off the button.
    virtual void BtnUp() {}
};
