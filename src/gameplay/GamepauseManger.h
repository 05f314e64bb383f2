// On the pause panel: play stands still while the panel is open, and an image tells the
// player that an ad is loading for 1.5 s of real time, after which the play-side
// interstitial is asked for (when the ad settings want one). Hiding the panel before then
// ends the wait: no interstitial.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

class GamepauseManger : public wp::Component {
public:
    wp::Handle<wp::GameObject> adsLoadingImage;  // "ad loading"

    // Time scale 0 (as GameplayManger::SettlePlay has it under the pause panel); starts
    // StartAds.
    void on_enable() override;

    // The pause panel's buttons: time scale 1, then "GamePlay" / "MainMenu" through the
    // scene loader. Neither resets the in-play ad count (GameplayManger::tTime).
    void Retry();
    void Home();
    // Does nothing: resuming is GameplayManger::Resume.
    void Resume();

private:
    wp::Routine StartAds();
};
