#include "gameplay/Cooldown.h"

#include "platform/engine/time.h"

void Cooldown::update() {
    if (!coolingDown) return;
    cooldown->set_fill_amount(cooldown->fill_amount() - 1.0f / waitTime * wp::Time::delta_time());
}
