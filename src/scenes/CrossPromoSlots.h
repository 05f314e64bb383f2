// The two single-slot cross-promotion placements in the game's scenes.
//
// The native-ad-style card stands on the main menu beside the play button; the rectangle
// stands on the fail panel between its title and its buttons, clear of the top banner strip
// and of the medium rectangle's bottom-left corner. Neither covers a button: a slot is a
// link to a store page, never the way on.
//
// Each slot's rotation starts only once the other placement's descriptor is cached, so both
// handlers start with their scene: the native one on the card (shown with the main menu),
// the rectangle one on an always-active object of the play scene, which caches while the
// player plays and serves the fail panel's slot through its Instance.
#pragma once

#include <string>

namespace wp {
class GameObject;
class Scene;
}  // namespace wp

namespace CrossPromoSlots {

// The card under `mainPanel` (the main menu's panel; the card shows with it).
wp::GameObject* AddNativeSlot(wp::Scene& scene, wp::GameObject* mainPanel);
// The rectangle handler as a root of the play scene, and its slot under `failPanel`.
wp::GameObject* AddRectangleSlot(wp::Scene& scene, wp::GameObject* failPanel);

}  // namespace CrossPromoSlots
