#pragma once
// GiftView: a gift lying in the level. This is the part the character talks to: once it has
// opened the gift offer it removes the gift (ClearData). The gift's own contact and look come
// with the gifts themselves; until then ClearData does nothing here.

#include "game/objects/ObjectView.h"

class GiftView : public ObjectView {
  public:
    /// Removes the gift from the level.
    virtual void ClearData() {}
};
