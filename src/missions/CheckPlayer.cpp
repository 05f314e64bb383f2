#include "missions/CheckPlayer.h"

#include "missions/Tutorial.h"
#include "platform/physics/collider.h"

void CheckPlayer::on_trigger_enter(wp::Collider& other) {
    if (!other.compare_tag("Animal")) return;
    // A scene without a live tutorial (the reference may outlive an earlier scene's) has
    // nothing to advance.
    if (!Tutorial::Instance.alive()) return;
    Tutorial::Instance->TriggerReached();
}
