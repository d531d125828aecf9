#pragma once
// The list of the game's window classes, so that the asset "ui/Win_" + class name builds its
// class: every window class is registered here under its class name.

/// Registers every window class with the component registry (WindowMgr does it once), and lets
/// the character open the gift offer (PlayerView::giftOffer).
void RegisterWindowClasses();
