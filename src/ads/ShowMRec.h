// On a panel that a medium rectangle should stand beside: opening the panel shows the
// medium rectangle (with the top banner or without it, as the ad settings say); closing it
// hides the medium rectangle and puts back the top banner of the scene, the menu's in the
// start-up scene and the main menu, the in-play one in play scenes.
#pragma once

#include "platform/engine/component.h"

class ShowMRec : public wp::Component {
public:
    // enabletopbanner ? MMInvokeBanner : HideBanner; then the facade's ShowMRec.
    void on_enable() override;
    // MMInvokeBanner below build index 2, GPInvokeBanner from 2 on; then HideMRec.
    void on_disable() override;

    // The two halves, for other panels that show a medium rectangle (PauseAd): the top
    // banner or none, then the medium rectangle; and the scene's banner back, then the
    // medium rectangle hidden. Close() does nothing once the facade is gone (the run ends).
    static void Open();
    static void Close();
};
