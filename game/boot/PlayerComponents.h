#pragma once
// The player subsystem's component types that content names.

/// Registers "JoystickProxy" with the component registry and installs the sound player's view of
/// the character (SoundMgr::characterState); idempotent.
void RegisterPlayerComponents();
