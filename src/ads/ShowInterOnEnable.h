// On a panel that an interstitial between screens should follow: each time the panel opens
// it asks the ad facade for the play-side interstitial. With no ad ready nothing shows, but
// the facade is still marked busy, as every full-screen request marks it.
#pragma once

#include "platform/engine/component.h"

class ShowInterOnEnable : public wp::Component {
public:
    // ShowGamePlayInterstitial, when the facade exists.
    void on_enable() override;
};
