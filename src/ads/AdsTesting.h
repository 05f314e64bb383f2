// The ad test bench's panel: one public operation per button, each driving one operation of
// the ad facade, plus the printout of the settings that decide the placements and the way
// on to the test play scene "gpscene".
#pragma once

#include "platform/engine/component.h"

class AdsTesting : public wp::Component {
public:
    void ShowMainMenuInter();  // ShowMainMenuInterstitial, when the facade exists
    void ShowGamePlayInter();  // ShowGamePlayInterstitial, when the facade exists
    // Subscribes OnRewardedDoneEvent to MaxAdManager::RewardedAdDoneEvent; ShowRewardedAd.
    void ShowMainMenuReward();
    // "Rewarded Givne"; unsubscribes itself.
    void OnRewardedDoneEvent();
    void ShowGameWithAd();  // ShowAdWithGame (the mini-game), when the facade exists
    void ShowDebugger();  // the mediation service's own debugging screen
    void showbanner();  // MMInvokeBanner
    void Gpshowbannermax();  // GPInvokeBanner
    void showappopen();  // ShowAppOpen
    void showbigbanner();  // the facade's ShowMRec
    void destrorybanner();  // HideBanner, then HideMRec
    // Error lines: the six placement choices, each with its value, then "vale of player
    // health " and "vale of player gptime " with the two text settings.
    void showlangfu();
    void nextscene();  // loads "gpscene" in place of the bench

    // Subscriptions left when the bench closes go with it.
    void on_destroy() override;

private:
    int pendingSubscriptions = 0;
};
