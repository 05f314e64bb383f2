// The components that ask for ads when panels open and close, on panels of their own in a
// small build list (start-up 0, menu 1, play 2), and where the game's scenes put them: the
// start-up wait, the win panel, the menu's exit pop-up and the ad test bench.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsTesting.h"
#include "ads/Adsshowing.h"
#include "ads/MaxAdManager.h"
#include "ads/RewardSecEvent.h"
#include "ads/ShowInterOnEnable.h"
#include "ads/ShowMRec.h"
#include "ads/StartUpMRec.h"
#include "core/SceneTable.h"
#include "platform/actors/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/services/ad_service.h"
#include "platform/store/debug_log.h"
#include "scenes/GameScenes.h"
#include "support/Frame.h"
#include "support/MenuScene.h"

namespace {

// Banner views on screen now.
bool Visible(const wp::AdService& service, wp::AdFormat format) {
    for (const wp::ShowingAd& ad : service.showing())
        if (ad.info.format == format) return true;
    return false;
}
bool MenuBanner() {
    return Visible(wp::MediationService::current(), wp::AdFormat::TopBanner);
}
bool PlayBanner() {
    return Visible(wp::DirectAdNetwork::current(), wp::AdFormat::AdaptiveBanner);
}
bool MediumRectangle() {
    return Visible(wp::DirectAdNetwork::current(), wp::AdFormat::MediumRectangle);
}

// The facade survives from "Boot"; "Menu" and "Play" hold one hidden panel each, under the
// build indices that tell the menu side from the play side. With the default settings the
// menu's top banner is the mediation service's, the play side's the direct network's
// adaptive banner, and the medium rectangle the direct network's big banner.
class Triggers : public ::testing::Test {
protected:
    Triggers() {
        engine.add_scene("Boot", GameScenes::CreateStartUpSurvivors);
        engine.add_scene("Menu", [this](wp::Scene& s) { Build(s); });
        engine.add_scene("Play", [this](wp::Scene& s) { Build(s); });
        engine.load_scene("Boot");
        engine.run_frame(kFrame);
    }
    void Build(wp::Scene& scene) {
        panel = scene.create_object("Panel");
        panel->set_active(false);
    }
    void Open(const char* scene) {
        engine.load_scene(scene);
        engine.run_frame(kFrame);
    }
    MaxAdManager& Ads() { return *MaxAdManager::Instance; }

    wp::Engine engine;
    wp::LogCapture log;
    wp::GameObject* panel = nullptr;
};

TEST_F(Triggers, AnInterstitialPanelWithNoAdReadyShowsNothingButMarksTheFacadeBusy) {
    Open("Play");
    panel->add_component<ShowInterOnEnable>();
    panel->set_active(true);
    EXPECT_TRUE(Ads().isShowingAd);
    engine.run_for(0.2);
    EXPECT_TRUE(wp::MediationService::current().showing().empty());
    EXPECT_TRUE(wp::DirectAdNetwork::current().showing().empty());

    // Each opening asks again.
    panel->set_active(false);
    Ads().ResetAdShowVar();
    panel->set_active(true);
    EXPECT_TRUE(Ads().isShowingAd);
}

TEST_F(Triggers, AnInterstitialPanelWithoutTheFacadeDoesNothing) {
    Open("Play");
    engine.destroy(MaxAdManager::Instance.get());
    engine.run_frame(kFrame);
    log.clear();
    panel->add_component<ShowInterOnEnable>();
    panel->set_active(true);
    EXPECT_EQ(log.error_count(), 0);
}

// Opening shows the medium rectangle, with the menu's top banner beside it or with none;
// closing puts back the banner of the scene's side and hides the medium rectangle.
TEST_F(Triggers, AMediumRectanglePanelRestoresTheBannerOfItsSceneWhenClosed) {
    engine.run_for(6);  // the services are up and the start-up banner is shown
    ASSERT_TRUE(MenuBanner());
    const struct {
        const char* scene;
        bool topBanner;  // enabletopbanner
        bool menuSide;
    } cases[] = {
        {"Menu", false, true},
        {"Menu", true, true},
        {"Play", false, false},
        {"Play", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.topBanner ? " with a top banner" : ""));
        Open(c.scene);
        panel->add_component<ShowMRec>();
        Ads().enabletopbanner = c.topBanner;
        panel->set_active(true);
        engine.run_for(1.5);
        EXPECT_TRUE(MediumRectangle());
        EXPECT_EQ(MenuBanner(), c.topBanner);
        EXPECT_FALSE(PlayBanner());

        panel->set_active(false);
        engine.run_for(1.5);
        EXPECT_FALSE(MediumRectangle());
        EXPECT_EQ(MenuBanner(), c.menuSide);
        EXPECT_EQ(PlayBanner(), !c.menuSide);
    }
}

// Each enabling schedules both steps once; disabling hides the medium rectangle and leaves
// the steps scheduled.
TEST_F(Triggers, TheStartUpStepsComeAtFiveAndTenSecondsAndOutliveDisabling) {
    Open("Menu");
    auto* startUp = panel->add_component<StartUpMRec>();
    panel->set_active(true);
    engine.run_for(1);
    startUp->set_enabled(false);

    engine.run_for(3.9);  // 4.9 s after enabling
    EXPECT_FALSE(log.contains("enable big banner startupTrue"));
    engine.run_for(0.2);
    EXPECT_EQ(log.count("enable big banner startupTrue"), 1);
    EXPECT_EQ(log.count("Inside MRec function"), 1);
    EXPECT_TRUE(log.contains("From Starter MRec function"));
    engine.run_for(1);
    EXPECT_TRUE(MediumRectangle());
    EXPECT_FALSE(Ads().isShowingAd);
    engine.run_for(3.8);  // 9.9 s
    EXPECT_FALSE(Ads().isShowingAd);
    engine.run_for(0.2);
    EXPECT_TRUE(Ads().isShowingAd);  // the app-open ad was asked for
    startUp->set_enabled(true);
    startUp->set_enabled(false);
    engine.run_for(0.5);
    EXPECT_FALSE(MediumRectangle());
    engine.run_for(10);  // the steps of that enabling

    // Enabled twice more, with the start-up medium rectangle switched off: two of each.
    Ads().EnableBigBannerStartUp = false;
    log.clear();
    startUp->set_enabled(true);
    engine.run_for(1);
    startUp->set_enabled(false);
    startUp->set_enabled(true);
    engine.run_for(9.5);
    EXPECT_EQ(log.count("enable big banner startupFalse"), 2);
    EXPECT_FALSE(log.contains("Inside MRec function"));
    EXPECT_FALSE(log.contains("From Starter MRec function"));
}

TEST_F(Triggers, TwoPressesOfTheSecondRewardHookWriteTwiceOnOneCompletionAndLeave) {
    Open("Menu");
    panel->set_active(true);
    auto* second = panel->add_component<RewardSecEvent>();
    const int others = MaxAdManager::RewardedAdDoneEvent.count();
    second->ShowSecondReward();
    second->ShowSecondReward();
    EXPECT_TRUE(Ads().isShowingAd);
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), others + 2);

    MaxAdManager::RewardedAdDoneEvent.raise();  // one completed video, whoever asked for it
    EXPECT_EQ(log.count("Rewarded Done ha bhai"), 2);
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), others);
    MaxAdManager::RewardedAdDoneEvent.raise();
    EXPECT_EQ(log.count("Rewarded Done ha bhai"), 2);

    // A press left waiting goes with its scene.
    second->ShowSecondReward();
    Open("Play");
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), others);
}

TEST_F(Triggers, AnAdShowingPanelPausesAndMutesForExactlyAsLongAsItIsOpen) {
    Open("Menu");
    panel->add_component<Adsshowing>();
    ASSERT_EQ(wp::Engine::current().time_scale(), 1.0f);
    ASSERT_EQ(wp::AudioSource::master_volume(), 1.0f);
    panel->set_active(true);
    EXPECT_TRUE(Ads().isShowingAd);
    EXPECT_EQ(wp::Engine::current().time_scale(), 0.0f);
    EXPECT_EQ(wp::AudioSource::master_volume(), 0.0f);
    const double frozen = engine.game_time();
    for (int i = 0; i < 30; ++i) engine.run_frame(kFrame);
    EXPECT_EQ(engine.game_time(), frozen);
    EXPECT_EQ(wp::AudioSource::master_volume(), 0.0f);

    panel->set_active(false);
    EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
    EXPECT_EQ(wp::AudioSource::master_volume(), 1.0f);
    // Its scene closing while it stands ends the pause as well.
    panel->set_active(true);
    Open("Play");
    EXPECT_EQ(wp::Engine::current().time_scale(), 1.0f);
    EXPECT_EQ(wp::AudioSource::master_volume(), 1.0f);
}

// The game's own scenes, headless.
class Placements : public MenuScene {
protected:
    MaxAdManager& Ads() { return *MaxAdManager::Instance; }
};

TEST_F(Placements, TheStartUpWaitCarriesTheMediumRectangleAndTheAppOpenAd) {
    Open("StartUp");
    Run(5.1);
    EXPECT_TRUE(log.contains("Inside MRec function"));
    EXPECT_FALSE(Ads().isShowingAd);
    Run(1);
    EXPECT_TRUE(MediumRectangle());
    Run(4);
    EXPECT_TRUE(Ads().isShowingAd);
    Run(2.5);  // the hand-over at 12 s closes the scene and its canvas
    ASSERT_EQ(engine().active_scene()->name(), "MainMenu");
    EXPECT_FALSE(MediumRectangle());
}

// The win panel is the break between levels: an interstitial as it opens and a medium
// rectangle while it stands; its buttons stay, so there is a way on.
TEST_F(Placements, TheWinPanelAsksForAnInterstitialAndAMediumRectangle) {
    Open();
    Run(2);
    Ads().ResetAdShowVar();
    hud().winpannel->set_active(true);
    Frames(1);
    EXPECT_TRUE(Ads().isShowingAd);
    Frames(60);
    EXPECT_TRUE(MediumRectangle());
    for (const char* button : {"WinNextButton", "WinHomeButton", "WinReplayButton"})
        EXPECT_TRUE(Shown(button)) << button;
}

TEST_F(Placements, TheMenusExitPopUpShowsAMediumRectangleAndStayPutsTheMenuBannerBack) {
    OpenMenu();
    Run(6);
    ASSERT_TRUE(MenuBanner());
    menu().handleBackMenu();  // back on the root menu opens the exit pop-up
    ASSERT_TRUE(Shown("ExitPopup"));
    Frames(60);
    EXPECT_TRUE(MediumRectangle());
    EXPECT_FALSE(MenuBanner());
    ASSERT_TRUE(Click("ExitNoButton"));
    EXPECT_FALSE(Shown("ExitPopup"));
    Frames(60);
    EXPECT_FALSE(MediumRectangle());
    EXPECT_TRUE(MenuBanner());
    EXPECT_FALSE(PlayBanner());
}

TEST_F(Placements, TheBenchPrintsThePlacementChoicesAndGoesOnToTheTestPlayScene) {
    Open("AdsTesting");
    ASSERT_EQ(engine().active_scene()->name(), "AdsTesting");
    // Values other than the defaults, so that each line shows its own field.
    Ads().maxAppOpenPriorty = true;
    Ads().maxTopBannerPriorty = false;
    Ads().admobRewardedPriorty = true;
    Ads().mainMenuAdmobPriorty = false;
    Ads().gamePlayMaxPriorty = false;
    Ads().GPmaxTopBannerPriorty = true;
    Ads()._playerHealthString = "120";
    Ads()._gamePlayAdTimeString = "45";
    log.clear();
    ASSERT_TRUE(Click("PrintSettingsButton"));
    for (const char* line :
         {"maxAppOpenPriorty True", "maxTopBannerPriorty False", "admobRewardedPriorty True",
          "mainMenuAdmobPriorty False", "gamePlayMaxPriorty False", "GPmaxTopBannerPriorty True",
          "vale of player health 120", "vale of player gptime 45"})
        EXPECT_TRUE(log.contains_error(line)) << line;
    EXPECT_EQ(log.error_count(), 8);

    ASSERT_TRUE(Click("NextSceneButton"));
    Frames(1);
    EXPECT_EQ(engine().active_scene()->name(), "gpscene");
    EXPECT_EQ(engine().active_scene_build_index(), SceneTable::GpSceneIndex);
}

TEST_F(Placements, TheBenchsRewardedButtonHearsOneCompletionThenLeaves) {
    Open("AdsTesting");
    const int others = MaxAdManager::RewardedAdDoneEvent.count();
    ASSERT_TRUE(Click("RewardedButton"));
    EXPECT_TRUE(Ads().isShowingAd);
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), others + 1);
    MaxAdManager::RewardedAdDoneEvent.raise();
    MaxAdManager::RewardedAdDoneEvent.raise();
    EXPECT_EQ(log.count("Rewarded Givne"), 1);
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), others);
}

}  // namespace
