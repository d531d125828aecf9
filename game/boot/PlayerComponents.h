#pragma once
// The player subsystem's component types that content names.

/// Registers "JoystickProxy" with the component registry (idempotent).
void RegisterPlayerComponents();
