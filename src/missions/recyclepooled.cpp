#include "missions/recyclepooled.h"

#include "missions/ObjectPool.h"

void recyclepooled::on_enable() {
    if (delay > 0) invoke("Repoolobj", delay, [this] { Repoolobj(); });
}

// The scheduled return survives an early deactivation; it only acts on an active object.
void recyclepooled::Repoolobj() {
    if (game_object()->active_self())
        ObjectPool::instance->RecyclePooledObj(poolindex, game_object(), false);
}
