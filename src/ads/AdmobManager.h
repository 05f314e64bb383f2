// The direct ad network manager. For now it carries only its reward notification; the
// network's formats arrive with the advertising work.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/event.h"

class AdmobManager : public wp::Component {
public:
    // Raised when the direct network grants a rewarded video's reward.
    static wp::Event<> OnRewardedAdCompletedEvent;
};
