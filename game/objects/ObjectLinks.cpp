/*
 * Passes questions about the character, and requests for the end windows, to one installed
 * provider held in a file-wide pointer. The pointer is not owned, so it has to be replaced or
 * cleared with Install before its provider is destroyed.
 */
#include "game/objects/ObjectLinks.h"

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"

int ObjectLinks::lastEndReward = 0;

namespace {

ObjectLinks::Provider* provider = nullptr;

}  // namespace

void ObjectLinks::Install(Provider* p) {
    provider = p;
}

fw::Transform* ObjectLinks::PlayerTransform() {
    return provider ? provider->PlayerTransform() : nullptr;
}

fw::Transform* ObjectLinks::CrateHolder() {
    return provider ? provider->CrateHolder() : nullptr;
}

fw::Vector3 ObjectLinks::PlayerForward() {
    // Null here covers both a missing provider and a provider that has no character.
    if (fw::Transform* t = PlayerTransform()) return t->forward();
    fw::Log::Error("ObjectLinks: no character; an item is put down where it was held");
    return fw::Vector3::zero();
}

bool ObjectLinks::CanOpenEndDoor() {
    return provider && provider->CanOpenEndDoor();
}

bool ObjectLinks::PlayerHasControl() {
    return provider && provider->PlayerHasControl();
}

void ObjectLinks::OpenEndWindow(int gold) {
    // Stored before the provider is tested, so the reward can be read even when no window opens.
    lastEndReward = gold;
    fw::Log::InfoF("EndDoorView: the level complete window opens with {} coins", gold);
    if (provider) provider->OpenEndWindow(gold);
}

void ObjectLinks::OpenEndFailWindow() {
    fw::Log::Info("PlayerView: the level failed window opens");
    if (provider) provider->OpenEndFailWindow();
}
