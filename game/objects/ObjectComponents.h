#pragma once
// The level objects' component types that content names.

/// Registers "TriggerProxy", "WaterProxy" and "RotateProxy" with the component registry (idempotent).
void RegisterObjectComponents();
