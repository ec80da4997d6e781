#pragma once
// A coarser copy of a mesh for drawing far off, where its detail is smaller than a pixel.
#include "platform/render/mesh.h"

namespace ts {

// Vertex clustering: positions snap to the centre of mass of their `cell`-sized grid cube, so
// every triangle smaller than a cell collapses and is dropped. Vertices in one cube stay apart
// where their normals differ by more than about 30 degrees or their colours differ, so hard edges
// and baked colours keep their borders; they share one position, so no crack opens between them.
// Submeshes keep their order; a cell of zero or less returns the mesh as it is.
Mesh ClusterVertices(const Mesh& mesh, float cell);

}  // namespace ts
