#pragma once
// WaterProxy: the component on a water object with a solid collider ("WaterProxy" in a prefab).
// Every solid collision that begins with it writes the other object's tag to the log as an info
// line ("WaterProxy: Player"); the character's (tag "Player") sends DrownWater. Trigger contacts
// do nothing.

#include "engine/scene/Component.h"

class WaterProxy : public fw::Component {
  public:
    void OnCollisionEnter(const fw::Collision& collision) override;
};
