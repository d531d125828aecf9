#pragma once
// The kinds of door that take the character out of the room.

enum class DoorType : int {
    Commom = 0,    ///< an upright doorway in a wall, leading into the wall plane
    Plane = 1,     ///< a hatch lying flat in the floor (its forward axis points up)
    Elevator = 2,  ///< a doorway of an elevator
};
