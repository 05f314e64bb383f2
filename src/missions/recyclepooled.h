// On pooled templates: returns its object to the pool `delay` seconds after each
// activation (0 or less: never).
#pragma once

#include "platform/engine/component.h"

class recyclepooled : public wp::Component {
public:
    int poolindex = 0;
    float delay = 0;

    void on_enable() override;
    void Repoolobj();
};
