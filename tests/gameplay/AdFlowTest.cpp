// The in-play ad dialog with its ad step, and the ad waits of the pause and fail panels, in
// the real play scene. Their waits count real time: a headless frame is 1/60 s of it
// whatever the time scale.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ads/AdmobManager.h"
#include "ads/AdsIDS.h"
#include "ads/MaxAdManager.h"
#include "gameplay/AdDialog.h"
#include "gameplay/PauseAd.h"
#include "platform/engine/engine.h"
#include "platform/services/ad_service.h"
#include "platform/ui/ui_screen.h"
#include "support/PlayScene.h"

namespace {

class AdFlow : public PlayScene {
protected:
    // The scene's object of this name, shown or not.
    wp::GameObject& Find(const char* name) {
        wp::GameObject* o = engine().active_scene()->find_object(name);
        if (o == nullptr) throw std::runtime_error(std::string("no object ") + name);
        return *o;
    }
    bool Shown(const char* name) { return Find(name).active_in_hierarchy(); }
    void Press(const char* name) { ASSERT_TRUE(wp::press_button(engine(), name)) << name; }
    MaxAdManager& Ads() { return *MaxAdManager::Instance; }
    // Whether the ad of `unit` is on screen (the services answer a frame later).
    static bool OnScreen(const std::string& unit) {
        for (const wp::AdService* service :
             {static_cast<const wp::AdService*>(&wp::MediationService::current()),
              static_cast<const wp::AdService*>(&wp::DirectAdNetwork::current())})
            for (const wp::ShowingAd& ad : service->showing())
                if (ad.info.ad_unit_id == unit) return true;
        return false;
    }
    // The direct network's top banner view, whichever unit it was made for.
    bool DirectTopBannerOnScreen() {
        const auto& view = Ads().admobManager->admobBanner;
        return view && OnScreen(view->unit);
    }
    // Whether an interstitial was asked for since the last call.
    bool InterstitialAsked() {
        const bool asked = Ads().isShowingAd;
        Ads().ResetAdShowVar();
        return asked;
    }
};

TEST_F(AdFlow, TheAdStepGivesTheDialogItsCloseButtonInPlaceOfContinue) {
    Open();
    InterstitialAsked();
    hud().ShowGameAd();  // as the ad timer does
    EXPECT_TRUE(Shown("AdDialogContinue"));
    EXPECT_FALSE(Shown("AdDialogClose"));
    EXPECT_TRUE(Shown("AdDialogMessage"));
    EXPECT_FALSE(Shown("AdsLoadingPanel"));

    Press("AdDialogContinue");
    EXPECT_TRUE(log.contains("ad time"));
    EXPECT_TRUE(Shown("AdsLoadingPanel"));
    Frames(29);  // 0.48 s
    EXPECT_FALSE(log.contains("ad time 1"));
    Frames(2);
    EXPECT_TRUE(log.contains("ad time 1"));
    EXPECT_TRUE(InterstitialAsked());
    EXPECT_FALSE(Shown("AdDialogClose"));
    Frames(13);  // 0.2 s more
    EXPECT_TRUE(Shown("AdDialogClose"));
    EXPECT_FALSE(Shown("AdDialogContinue"));
    EXPECT_FALSE(Shown("AdsLoadingPanel"));
    // Play stands still under the dialog, before and after its step: game time too, so the
    // message, due to go 5 s of game time after the step, stays while the dialog does.
    EXPECT_EQ(wp::Engine::current().time_scale(), 0.0f);
    Frames(6 * 60);
    EXPECT_TRUE(Shown("AdDialogMessage"));
    EXPECT_TRUE(Shown("AdDialogClose"));

    Press("AdDialogClose");
    EXPECT_FALSE(hud().adDialog->active_self());
    EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
    // The next opening starts again at Continue, with its message.
    hud().ShowGameAd();
    EXPECT_TRUE(Shown("AdDialogContinue"));
    EXPECT_TRUE(Shown("AdDialogMessage"));
    EXPECT_FALSE(Shown("AdDialogClose"));
    EXPECT_FALSE(InterstitialAsked());
}

// Opened over paused play the step still ends (real time) and play stays paused, also once
// the dialog closes; Resume then lets it run.
TEST_F(AdFlow, OverThePausePanelTheStepEndsAndPlayStaysPaused) {
    Open();
    hud().ShowGameAd();
    hud().GamePause();
    Press("AdDialogContinue");
    Frames(45);
    EXPECT_TRUE(Shown("AdDialogClose"));
    EXPECT_EQ(wp::Engine::current().time_scale(), 0.0f);
    Press("AdDialogClose");
    EXPECT_EQ(wp::Engine::current().time_scale(), 0.0f);
    Press("ResumeButton");
    EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
}

TEST_F(AdFlow, ThePausePanelAsksForAnInterstitialOnlyAfterItsWholeWait) {
    const struct {
        const char* name;
        bool setting;  // _gpPauseAdString
        int frames;  // with the panel open
        bool asked;
    } cases[] = {{"Stayed", true, 95, true},
                 {"SettingOff", false, 95, false},
                 {"ResumedWithinTheWait", true, 85, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Ads()._gpPauseAdString = c.setting;
        InterstitialAsked();
        Press("PauseButton");
        EXPECT_EQ(wp::Engine::current().time_scale(), 0.0f);
        EXPECT_TRUE(Shown("AdsLoadingImage"));
        Frames(c.frames);
        EXPECT_EQ(Shown("AdsLoadingImage"), c.frames < 90);
        Press("ResumeButton");
        Frames(30);
        EXPECT_EQ(InterstitialAsked(), c.asked);
        EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
        run.reset();
    }
}

// Hidden by something other than Resume, the pause panel still leaves play to the manager's
// rule: nothing else stops it, so play runs again.
TEST_F(AdFlow, APausePanelHiddenWithinItsWaitRequestsNothingAndPlayRunsAgain) {
    Open();
    InterstitialAsked();
    hud().GamePause();
    Frames(30);
    hud().PausePanel->set_active(false);
    Frames(90);
    EXPECT_FALSE(InterstitialAsked());
    EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
}

TEST_F(AdFlow, ThePausePanelsRetryAndHomeLeaveRunningAndKeepTheAdCount) {
    for (const char* button : {"PauseRetryButton", "PauseHomeButton"}) {
        SCOPED_TRACE(button);
        Open();
        Run(20.2);
        const int counted = GameplayManger::tTime;
        ASSERT_GE(counted, 20);
        Press("PauseButton");
        Press(button);
        Frames(2);
        EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
        EXPECT_EQ(engine().active_scene()->name(),
                  std::string(button) == "PauseRetryButton" ? "GamePlay" : "MainMenu");
        EXPECT_EQ(GameplayManger::tTime, counted);
        run.reset();
    }
}

// The fail panel's ad step hides the top banner (or, with enabletopbanner, asks for the
// menu's choice beside the medium rectangle) and shows the medium rectangle: by default the
// direct network's big banner. Leaving play takes the medium rectangle down again.
TEST_F(AdFlow, TheFailPanelsAdStepAndTheBannerItPutsBack) {
    for (const bool top_banner : {false, true}) {
        SCOPED_TRACE(top_banner);
        Open();
        Ads().enabletopbanner = top_banner;
        InterstitialAsked();
        controller().damage(10000);
        Frames(252);  // the death wait; the continue offer then stops play
        Press("ContinueNoButton");
        EXPECT_TRUE(Shown("AdLoadingImage"));
        Frames(91);
        EXPECT_FALSE(Shown("AdLoadingImage"));
        EXPECT_TRUE(InterstitialAsked());
        Frames(40);  // the big banner's load (real time: play stands still)
        EXPECT_TRUE(OnScreen(AdsIDS::admboBigBannerID));
        EXPECT_FALSE(DirectTopBannerOnScreen());
        // With a top banner beside it, the mediation banner is set up (shown a second of
        // play later); without, none is.
        EXPECT_EQ(Ads().isBannerInitialize, top_banner);
        Press("FailRetryButton");
        Frames(2);
        EXPECT_FALSE(OnScreen(AdsIDS::admboBigBannerID));
        run.reset();
    }
}

// A PauseAd panel closed in a menu scene puts the menu's banner back (by default the
// mediation banner), in play the play scene's (by default the direct network's), and takes
// the medium rectangle down.
TEST_F(AdFlow, APauseAdPanelClosedPutsBackTheBannerOfTheScene) {
    const struct {
        const char* scene;
        bool menu_banner;
    } cases[] = {{"MainMenu", true}, {"GamePlay", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Open(c.scene);
        wp::GameObject* panel = engine().create_object("TestAdPanel");
        wp::GameObject* image = engine().create_object("TestAdLoading", panel);
        panel->set_active(false);
        panel->add_component_with<PauseAd>([image](PauseAd& p) { p.adLoadingImage = image; });
        panel->set_active(true);
        Frames(95 + 40);
        ASSERT_TRUE(OnScreen(AdsIDS::admboBigBannerID));
        // No top banner of either network from here on, so the one that comes back shows.
        Ads().admobManager->DestroyBanner();
        wp::MediationService::current().hide(AdsIDS::MaxBannerAdId);
        Frames(2);
        panel->set_active(false);
        Frames(40);
        EXPECT_FALSE(OnScreen(AdsIDS::admboBigBannerID));
        EXPECT_EQ(OnScreen(AdsIDS::MaxBannerAdId), c.menu_banner);
        EXPECT_EQ(DirectTopBannerOnScreen(), !c.menu_banner);
        run.reset();
    }
}

}  // namespace
