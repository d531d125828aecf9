#pragma once
// What the character carries across a door into a wall plane, a hatch plane or an elevator, and
// back out of it.

enum class State : int {
    Commom = 0,  ///< nothing
    Key = 1,     ///< the key
    Crate = 2,   ///< a crate
};
