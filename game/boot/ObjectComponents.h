#pragma once
// The level objects' component types that content names, and what the level objects ask of the
// modules above them (ObjectLinks).

/// Registers "TriggerProxy" with the component registry and installs the ObjectLinks provider
/// that answers from PlayerMgr and WindowMgr (idempotent).
void RegisterObjectComponents();
