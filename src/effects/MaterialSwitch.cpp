/*
 * Steps an index through the list on a timer, wrapping to 0 at the end.
 */
#include "effects/MaterialSwitch.h"

#include "platform/engine/engine.h"
#include "platform/engine/visual.h"

void MaterialSwitch::fixed_update() {
    if (Materials.empty()) return;
    const auto now = static_cast<float>(wp::Engine::current().game_time());
    if (now < nextMaterial) return;
    // Counted from now, not from the due time: with a delay of 2, a switch at 2.01 s puts the next
    // at 4.01 s.
    nextMaterial = now + delay;
    matIndex += 1;
    if (matIndex >= static_cast<int>(Materials.size())) matIndex = 0;
    Renderer->material = Materials[static_cast<size_t>(matIndex)];
}
