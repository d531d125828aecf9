#pragma once
// The level objects' component types that content names.

/// Registers "TriggerProxy" with the component registry (idempotent).
void RegisterObjectComponents();
