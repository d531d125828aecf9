/*
 * Logs the tag of whatever collides with the water and reports a drowning when that tag is
 * "Player".
 */
#include "game/objects/WaterProxy.h"

#include "engine/log/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/Send.h"

void WaterProxy::OnCollisionEnter(const fw::Collision& collision) {
    fw::SceneObject* other = collision.gameObject;
    if (!other) return;
    fw::Log::InfoF("WaterProxy: {}", other->tag());
    if (other->CompareTag("Player")) Send::SendMsg(SendType::DrownWater);
}
