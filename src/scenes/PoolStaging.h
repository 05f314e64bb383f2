// Every pooled creature of the play scene out in the world at once: the setting the frame
// costs are measured in (the benchmarks, and the window's --bench-crowd).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/handle.h"

namespace wp {
class GameObject;
}

namespace PoolStaging {

// Hands out every copy of the scene's object pool, each standing on the ground at a random
// point of the square of half-side `half_side` around `centre`, out of the pool's own tree.
// Returns the creatures handed out (none without a pool or a ground). [Units: m]
std::vector<wp::Handle<wp::GameObject>> HandOutEveryCopy(glm::vec3 centre, float half_side);

}  // namespace PoolStaging
