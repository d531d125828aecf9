#pragma once
// What a pick-up report is about: the first argument of SendType::PickUpItem, followed by the view
// of that kind (KeyView*, CrateView*, CrateCloneView*).

enum class ItemType : int {
    Key = 0,         ///< the level key, or the character's own key lying where it was put down
    Crate = 1,       ///< a level crate
    CrateClone = 2,  ///< a crate the character has put down
};
