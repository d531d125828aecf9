#pragma once
// The colour rule that links the buttons of one wall plane or one elevator to its fences and
// locked doors. The owner passes only its own lists, so a button never reaches a fence or door
// of another plane or elevator.

#include <vector>

/// Links buttons to fences and then to locked doors of the same colour, in list order. Each
/// element type provides `colorType`; buttons SetFence/SetDoor, fences and doors SetButton, doors
/// `isLock`. A button holds the last match of each kind; a fence or door matched by several
/// buttons holds the last of them; unlocked doors are never linked.
template <class Button, class Fence, class Door>
void MatchColours(const std::vector<Button*>& buttons, const std::vector<Fence*>& fences,
                  const std::vector<Door*>& doors) {
    for (Button* b : buttons)
        for (Fence* f : fences)
            if (f->colorType == b->colorType) {
                b->SetFence(f);
                f->SetButton(b);
            }
    for (Button* b : buttons)
        for (Door* d : doors)
            if (d->isLock && d->colorType == b->colorType) {
                b->SetDoor(d);
                d->SetButton(b);
            }
}
