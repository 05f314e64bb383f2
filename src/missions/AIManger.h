// On every creature template: shows the carcass and a blood effect where the creature
// died, then takes the creature out of play.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"

class AIManger : public wp::Component {
public:
    static wp::StaticRef<AIManger> Instance;

    wp::Handle<wp::GameObject> Deadbody;  // the carcass, detached when the creature first runs
    wp::Handle<wp::GameObject> blood;
    bool dead = false;  // a creature with this set is not taken back by its zone
    bool isLevel_Ai = false;
    int poolindex = 0;
    std::string Massage;

    void awake() override;
    void start() override;
    // Bound to the creature AI's death notification by the template.
    void Ondeath();
};
