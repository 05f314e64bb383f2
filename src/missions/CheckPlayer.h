// The tutorial trigger: a volume placed in the level that advances the tutorial each time
// the character (its "Animal" collider) comes into it.
#pragma once

#include "platform/engine/component.h"

class CheckPlayer : public wp::Component {
public:
    void on_trigger_enter(wp::Collider& other) override;
};
