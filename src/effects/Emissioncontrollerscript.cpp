/*
 * Derives the offset from total game time, not frame steps: after 10 s it is 4.0.
 */
#include "effects/Emissioncontrollerscript.h"

#include "platform/engine/engine.h"
#include "platform/graphics/material.h"

void Emissioncontrollerscript::update() {
    if (!targetMaterial) return;
    const auto t = static_cast<float>(wp::Engine::current().game_time());
    targetMaterial->set_main_texture_offset({0.0f, t * 0.4f});
}
