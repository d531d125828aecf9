#pragma once
// Vertex data of the primitive shapes a MeshRenderer draws, centred on the origin: the unit box
// ([-0.5, 0.5] on each axis), the sphere of diameter 1, the cylinder of diameter 1 and height 1
// along y, the capsule of diameter 1 and a given height along y, and the unit quad in the xy
// plane (both faces). Triangles wind counter-clockwise about their outward normal (right-hand rule).

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace fw {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Quad };

/// The faces of the box mesh, in the order of its vertices and indices (four vertices and six
/// indices each), named by their outward normal.
enum class BoxFace { PlusX, MinusX, PlusY, MinusY, PlusZ, MinusZ };

struct MeshVertex {
    Vector3 position;  // mesh units
    Vector3 normal;    // unit length, outward
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles
};

/// Segments around the axis of a round mesh (sphere, cylinder, capsule) at full detail; a sphere
/// has half as many rings from pole to pole.
constexpr int kRoundSegments = 24;

/// The segments a round mesh needs when its largest extent covers `pixels` on screen: full detail
/// from 32 pixels up, fewer below, so no facet grows much past 6 pixels (at least 8 segments;
/// NaN gives full detail).
int RoundMeshSegments(float pixels);

/// The mesh of `shape`; for a capsule, `capsuleHeight` is its total height in diameters (values
/// below 1 are taken as 1, a sphere). Round shapes have `segments` around y (rounded down to a
/// multiple of 4, 8 to kRoundSegments); boxes and quads ignore it.
MeshData BuildPrimitiveMesh(MeshShape shape, float capsuleHeight = 2.0f, int segments = kRoundSegments);

}  // namespace fw
