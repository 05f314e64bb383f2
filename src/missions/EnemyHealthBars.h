// The enemy health bar: the name and remaining health of the creature in the centre of the
// player's view. It is acquired after half a second of looking at creatures, kept while the
// player looks at other things for up to lookAwaySeconds (looking at the sky changes
// nothing), and hidden one second after the creature's health reaches 0.
//
// The ray starts at the current view (wp::current_view: the follow camera, or a cut
// scene's camera while one is current), since that is what the player sees; PlayerCamera
// stays for the designer but is not read. It sees through trigger volumes (spawn zones,
// water, attack volumes) and through the character the camera follows, which stands in the
// middle of a follow camera's picture: the bar is about the bodies the player looks at.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/physics/physics.h"

namespace wp {
class Camera;
class CreatureAI;
class SliderWidget;
class TextWidget;
}  // namespace wp

class EnemyHealthBars : public wp::Component {
public:
    // Trigger volumes and parts of the character the ray passes through before it gives up.
    static constexpr int MaxSeeThrough = 16;

    wp::Handle<wp::Camera> PlayerCamera;  // not read: the ray follows the current view
    int lookAwaySeconds = 5;  // [Units: s]
    int lookDistance = 10;  // ray length [Units: m]
    wp::Handle<wp::GameObject> HealthBarCanvas;
    wp::Handle<wp::SliderWidget> healthBarSlider;
    wp::Handle<wp::TextWidget> healthBarText;  // " " + the creature's name
    std::string CreatureAITag;  // the tag of creatures

    bool currentlyLookingAtTarget = false;
    bool deathTimerActive = false;
    float lookAwayTimer = 0;  // [Units: s] looking at non-creatures since the last creature
    float deathTimer = 0;  // [Units: s] since the shown creature's health reached 0
    float updateTimer = 0;  // [Units: s] looking at creatures since the last acquisition
    wp::RaycastHit hit;  // the last hit
    wp::Handle<wp::GameObject> currentTarget;
    wp::Handle<wp::CreatureAI> currentCreatureAI;

    void update() override;

private:
    // Casts the ray of the current view; true with `hit` set when it hits a body.
    bool CastViewRay();
    void DropTarget();
};
