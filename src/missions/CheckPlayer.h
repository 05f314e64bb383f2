// The tutorial trigger: a volume placed in the level; the character (its "Animal"
// collider) coming into it ends the tutorial's step that waits for it, and no other.
#pragma once

#include "platform/engine/component.h"

class CheckPlayer : public wp::Component {
public:
    void on_trigger_enter(wp::Collider& other) override;
};
