#pragma once
// How the surface of a wall plane lies, taken from its flat figure's authored rotation.

enum class DirType : int {
    FrontBack = 0,      ///< upright surface; the figure walks along the world x axis
    LeftRight = 1,      ///< upright surface; the figure walks along the world z axis
    FrontBack_Hor = 2,  ///< lying surface; walking along x
    LeftRight_Hor = 3,  ///< lying surface; walking along z
};
