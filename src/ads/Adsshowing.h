// On a panel that is itself an ad-showing screen: while the panel is enabled the game
// stands still and is silent, and an in-play interstitial is asked for as it opens.
#pragma once

#include "platform/engine/component.h"

class Adsshowing : public wp::Component {
public:
    // ShowGamePlayInterstitial; time scale 0; master volume 0.
    void on_enable() override;
    // Master volume 1; play runs again (time scale 1 unless a play panel that stops play
    // still stands).
    void on_disable() override;
};
