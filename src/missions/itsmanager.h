// The boss loader: each time it is enabled it creates one bear boss at the world origin
// from the template stored at "ITs/BearBoss 1".
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/scene.h"

class itsmanager : public wp::Component {
public:
    static constexpr const char* BossPath = "ITs/BearBoss 1";

    wp::ObjectTemplate animalPrefab;  // not used: the boss comes from BossPath
    float minX = 5, maxX = 15, minY = 15, maxY = 15;  // not used

    void on_enable() override;
    // Bosses created by this loader so far.
    int bosses() const { return bosses_; }

private:
    int bosses_ = 0;
};
