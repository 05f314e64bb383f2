/*
 * Lowers the fill by delta time over waitTime: at 30, a full ring empties in 30 s.
 */
#include "gameplay/Cooldown.h"

#include "platform/engine/engine.h"

void Cooldown::update() {
    if (!coolingDown) return;
    cooldown->set_fill_amount(cooldown->fill_amount() -
                              1.0f / waitTime * wp::Engine::current().delta_time());
}
