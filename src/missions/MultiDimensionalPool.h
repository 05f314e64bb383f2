// One entry of the object pool: a template and the copies made of it. Plain record; the
// pool does all the work.
#pragma once

#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/scene.h"

struct MultiDimensionalPool {
    wp::ObjectTemplate templateObject;  // what is copied; empty: the entry gets no copies
    int poolSize = 0;  // copies at start, and copies added per growth step
    int nextActive = 0;  // ring cursor into pooledObjs
    bool RemoveOndeath = false;  // grows at every hand-out while poolSize <= 4
    std::vector<wp::Handle<wp::GameObject>> pooledObjs;  // in creation order
};
