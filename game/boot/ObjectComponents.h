#pragma once
// The level objects' component types that content names, and the exit door's host.

/// Registers "TriggerProxy", "WaterProxy" and "RotateProxy" with the component registry and installs the exit
/// door's host (EndDoorView::Host), answered from PlayerMgr and EndWindow (idempotent).
void RegisterObjectComponents();
