// Shows or hides the eat button on demand (bound by the designer to creature events).
#pragma once

#include "platform/engine/component.h"

class EatTarget : public wp::Component {
public:
    void Eating(bool eating);
};
