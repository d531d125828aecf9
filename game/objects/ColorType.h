#pragma once
// The colour that ties a floor button to its laser door and its fence, read from the letters
// "R", "Y" and "C" in the objects' names.

enum class ColorType : int {
    Red = 0,
    Cyan = 1,
    Yellow = 2,
};
