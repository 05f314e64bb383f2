#include "platform/engine/scene.h"
#include "platform/ui/minimap.h"
#include "platform/ui/ui_layout.h"
#include "scenes/GamePlayParts.h"

namespace GamePlayParts {

// The minimap sits in the top-right corner, under the pause button, clear of the action
// buttons and the stick. A tutorial switches its object off and on.
wp::GameObject* AddMinimap(wp::Scene& scene, wp::GameObject* canvas) {
    wp::GameObject* map = scene.create_object("Minimap", canvas);
    map->add_component_with<wp::UiLayout>([](wp::UiLayout& l) {
        l.anchor = {1, 0};
        l.offset = {-110, kTopAdBand + 205};
        l.size = {190, 190};
    });
    map->add_component_with<wp::Minimap>([](wp::Minimap& m) {
        m.range = 60;
        m.zone_layer = SpawnZoneLayer;
    });
    return map;
}

}  // namespace GamePlayParts
