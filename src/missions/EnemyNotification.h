// The notification trigger: a volume in the level. When the player walks into it, it
// switches on the level's mission object, closes the quest dialog and its mission-start
// panel, and removes itself, so it fires once.
#pragma once

#include "platform/engine/component.h"

class EnemyNotification : public wp::Component {
public:
    void on_trigger_enter(wp::Collider& other) override;
};
