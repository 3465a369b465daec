#pragma once
#include "engine/core/MeshData.h"

namespace rc {

// MeshCollider's geometry: the content mesh files the renderer draws too.
using CollisionMesh = MeshData;

} // namespace rc
