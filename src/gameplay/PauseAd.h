// On a panel that ends play (the fail panel): while it is open an image tells the player
// that an ad is loading for 1.5 s of real time; then the play-side interstitial (when the
// ad settings want one), the top banner or none, and the medium rectangle. Closing the
// panel puts back the banner of the scene (menu or play) and hides the medium rectangle.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

class PauseAd : public wp::Component {
public:
    wp::Handle<wp::GameObject> adLoadingImage;  // "ad loading"

    // Shows adLoadingImage; starts StartAd.
    void on_enable() override;
    // The open scene's banner: the menu's below build index 2, the play scene's from 2
    // on; then hides the medium rectangle.
    void on_disable() override;

private:
    wp::Routine StartAd();
};
