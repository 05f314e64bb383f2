// Which network serves each placement, by the facade's flags, once every format has loaded:
// observed as the ad the services put on screen. The facade does not look at the scene for
// these choices, so every case runs in the menu scene and in the play scene alike.
#include <functional>

#include "AdRun.h"

namespace {

using Op = void (MaxAdManager::*)();

// Plays each placement through the facade in a run whose ads are loaded, then compares the ad ids
// on screen with the ones the flags should lead to. Each table row holds a settings function, the
// operation to call and the expected ids. Ready() builds a new run for every row and scene, so
// flags and ads left by one row can't reach the next. Full-screen ads are read through
// FullScreen() and banner views through Banners(), since both kinds can be up together.
const char* const kScenes[] = {"MainMenu", "GamePlay"};

class PlacementRouting : public AdRun {
protected:
    // A fresh run whose formats have all loaded, in `scene`, with `settings` made before the
    // loads.
    void Ready(const char* scene, const Settings& settings) {
        // Settings go in at the start because they also influence what gets loaded: with the
        // direct network off, the app-open row relies on the mediation ad having been loaded at
        // start-up.
        Start({}, settings);
        Warm();
        // The scene changes after loading, so both scenes begin with the same ads ready.
        Go(scene);
    }
};

TEST_F(PlacementRouting, FullScreenPlacementsGoToTheNetworkTheirFlagsPick) {
    // Expected value for rows where no full-screen ad may appear.
    const std::string none;
    const struct {
        const char* name;
        Settings settings;
        Op op;
        const std::string& shown;
        // The flags a show rewrites when the direct network is off.
        std::function<bool(const MaxAdManager&)> flags_after;
    } cases[] = {
        {"main menu by default: direct",
         {},
         &MaxAdManager::ShowMainMenuInterstitial,
         AdsIDS::admobInterAdID,
         {}},
        {"main menu, mediation chosen",
         [](MaxAdManager& m) { m.mainMenuAdmobPriorty = false; },
         &MaxAdManager::ShowMainMenuInterstitial,
         AdsIDS::MaxInterstitialAdID,
         {}},
        {"main menu, direct off", [](MaxAdManager& m) { m.disableAdmobAds = true; },
         &MaxAdManager::ShowMainMenuInterstitial, AdsIDS::MaxInterstitialAdID,
         [](const MaxAdManager& m) { return !m.mainMenuAdmobPriorty; }},
        {"in play by default: mediation",
         {},
         &MaxAdManager::ShowGamePlayInterstitial,
         AdsIDS::MaxInterstitialAdID,
         {}},
        {"in play, direct chosen",
         [](MaxAdManager& m) { m.gamePlayMaxPriorty = false; },
         &MaxAdManager::ShowGamePlayInterstitial,
         AdsIDS::admobInterAdID,
         {}},
        {"in play, direct chosen and off",
         [](MaxAdManager& m) {
             // Here the direct choice is kept although that network is off, so nothing shows. The
             // main menu differs: its row with the direct network off moves to mediation and
             // clears its priority flag.
             m.gamePlayMaxPriorty = false;
             m.disableAdmobAds = true;
         },
         &MaxAdManager::ShowGamePlayInterstitial,
         none,
         {}},
        {"rewarded by default: mediation first",
         {},
         &MaxAdManager::ShowRewardedAd,
         AdsIDS::MaxRewardedAdID,
         {}},
        {"rewarded, direct first",
         [](MaxAdManager& m) { m.admobRewardedPriorty = true; },
         &MaxAdManager::ShowRewardedAd,
         AdsIDS::admobRewardedAdID,
         {}},
        {"rewarded, direct first and off",
         [](MaxAdManager& m) {
             // Unlike the in-play row above, rewarded video still has an ad to show: the call
             // clears admobRewardedPriorty and the mediation video appears.
             m.admobRewardedPriorty = true;
             m.disableAdmobAds = true;
         },
         &MaxAdManager::ShowRewardedAd, AdsIDS::MaxRewardedAdID,
         [](const MaxAdManager& m) { return !m.admobRewardedPriorty; }},
        {"app-open by default: direct", {}, &MaxAdManager::ShowAppOpen, AdsIDS::adMobAppOpenID, {}},
        {"app-open, mediation chosen",
         [](MaxAdManager& m) { m.maxAppOpenPriorty = true; },
         &MaxAdManager::ShowAppOpen,
         AdsIDS::MaxAppOpenAdId,
         {}},
        // The switch turns the show to the mediation ad, which the start-up loaded for it.
        {"app-open, direct off", [](MaxAdManager& m) { m.disableAdmobAds = true; },
         &MaxAdManager::ShowAppOpen, AdsIDS::MaxAppOpenAdId,
         [](const MaxAdManager& m) { return m.maxAppOpenPriorty; }},
        {"every ad off: main menu",
         [](MaxAdManager& m) { m.disableAllAds7 = true; },
         &MaxAdManager::ShowMainMenuInterstitial,
         none,
         {}},
        {"every ad off: in play",
         [](MaxAdManager& m) { m.disableAllAds7 = true; },
         &MaxAdManager::ShowGamePlayInterstitial,
         none,
         {}},
        {"every ad off: app-open",
         [](MaxAdManager& m) { m.disableAllAds7 = true; },
         &MaxAdManager::ShowAppOpen,
         none,
         {}},
        {"every ad off: rewarded",
         [](MaxAdManager& m) { m.disableAllAds7 = true; },
         &MaxAdManager::ShowRewardedAd,
         AdsIDS::MaxRewardedAdID,
         {}},
    };
    for (const char* scene : kScenes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(scene) + ": " + c.name);
            // Needed for every row, not once per scene, because a show can rewrite the flags:
            // after the row with the direct network off, mainMenuAdmobPriorty would stay false and
            // spoil later defaults.
            Ready(scene, c.settings);
            // Makes sure that the ad found after the call was put up by that call and not by the
            // start-up.
            ASSERT_EQ(FullScreen(), "");
            (Facade().*c.op)();
            Frames(3);
            EXPECT_EQ(FullScreen(), c.shown);
            // Rows that give {} hold an empty std::function, which tests false here; calling it
            // would throw.
            if (c.flags_after) {
                EXPECT_TRUE(c.flags_after(Facade()));
            }
        }
    }
}

// The start-up shows the mediation top banner by default (the direct one when
// maxTopBannerPriorty is clear); each case starts from there.
TEST_F(PlacementRouting, BannersAndMediumRectanglesGoToTheNetworkTheirFlagsPick) {
    const std::string& max_top = AdsIDS::MaxBannerAdId;
    const std::string& max_mrec = AdsIDS::MaxMRecAdId;
    const std::string& adaptive = AdsIDS::admobBannerIDAdaptive;
    const std::string& standard = AdsIDS::admobBannerID;
    const std::string& big = AdsIDS::admboBigBannerID;
    // Shared by the rows that need the master switch and nothing else. In this table the switch
    // blocks the mediation banners and the start-up medium rectangle, while direct banners and
    // ShowMRec's big banner still appear.
    const auto all_off = [](MaxAdManager& m) { m.disableAllAds7 = true; };
    const struct {
        const char* name;
        Settings settings;
        Op op;
        // The complete set of banner views expected, so a leftover view fails the row too.
        // ShowMRec by default lists just the big banner, which means the start-up's top banner
        // must have gone; ShowStarterMrec lists both.
        std::vector<std::string> shown;
    } cases[] = {
        {"menu banner by default: mediation", {}, &MaxAdManager::MMInvokeBanner, {max_top}},
        {"menu banner, direct chosen",
         [](MaxAdManager& m) { m.maxTopBannerPriorty = false; },
         &MaxAdManager::MMInvokeBanner,
         {adaptive}},
        {"menu banner, direct chosen, not adaptive",
         [](MaxAdManager& m) {
             // Both flags matter: the first picks the direct network, the second swaps its
             // adaptive banner for the standard one.
             m.maxTopBannerPriorty = false;
             m.EnableAdaptiveBanner = false;
         },
         &MaxAdManager::MMInvokeBanner,
         {standard}},
        {"play banner by default: direct", {}, &MaxAdManager::GPInvokeBanner, {adaptive}},
        {"play banner, mediation chosen",
         [](MaxAdManager& m) { m.GPmaxTopBannerPriorty = true; },
         &MaxAdManager::GPInvokeBanner,
         {max_top}},
        {"MRec by default: direct big banner", {}, &MaxAdManager::ShowMRec, {big}},
        {"MRec, mediation chosen",
         [](MaxAdManager& m) { m.maxBigBannerPriorty = true; },
         &MaxAdManager::ShowMRec,
         {max_mrec}},
        {"MRec with a mediation top banner",
         [](MaxAdManager& m) { m.enabletopbanner = true; },
         &MaxAdManager::ShowMRec,
         {big, max_top}},
        {"MRec with a direct top banner",
         [](MaxAdManager& m) {
             // enabletopbanner asks for a top banner beside the rectangle and
             // enableMaxpanelTopBanner picks its network. Clearing the latter turns {big, max_top}
             // of the row above into {big, adaptive}.
             m.enabletopbanner = true;
             m.enableMaxpanelTopBanner = false;
         },
         &MaxAdManager::ShowMRec,
         {big, adaptive}},
        {"start-up MRec by default: direct, the top banner stays",
         {},
         &MaxAdManager::ShowStarterMrec,
         {big, max_top}},
        {"start-up MRec, mediation chosen",
         [](MaxAdManager& m) { m.maxBigBannerPriorty = true; },
         &MaxAdManager::ShowStarterMrec,
         {max_mrec, max_top}},
        {"every ad off: mediation menu banner", all_off, &MaxAdManager::MMInvokeBanner, {}},
        {"every ad off: direct menu banner",
         [](MaxAdManager& m) {
             // With the master switch set, the direct choice still yields the adaptive banner,
             // whereas the mediation row before it yields none.
             m.disableAllAds7 = true;
             m.maxTopBannerPriorty = false;
         },
         &MaxAdManager::MMInvokeBanner,
         {adaptive}},
        {"every ad off: direct play banner", all_off, &MaxAdManager::GPInvokeBanner, {adaptive}},
        {"every ad off: MRec", all_off, &MaxAdManager::ShowMRec, {big}},
        {"every ad off: MRec, its mediation top banner blocked",
         [](MaxAdManager& m) {
             // The top banner is requested from mediation, as enableMaxpanelTopBanner keeps its
             // default, and the switch blocks that part alone: the big banner remains.
             m.disableAllAds7 = true;
             m.enabletopbanner = true;
         },
         &MaxAdManager::ShowMRec,
         {big}},
        {"every ad off: start-up MRec", all_off, &MaxAdManager::ShowStarterMrec, {}},
    };
    for (const char* scene : kScenes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(scene) + ": " + c.name);
            Ready(scene, c.settings);
            (Facade().*c.op)();
            Run(1.5);  // the mediation banner's second, the direct views' load
            // The row is const and lists its ids in reading order, so a copy is sorted; vector
            // equality depends on order and would otherwise fail on a mere difference in sequence.
            std::vector<std::string> shown = c.shown;
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(Banners(), shown);
            // A banner operation must not bring up a full-screen ad as a side effect.
            EXPECT_EQ(FullScreen(), "");
        }
    }
}

// The main menu's choice has no fall-back: with the direct network chosen and its
// interstitial not loaded, nothing is shown though the mediation one is ready; the facade is
// marked busy all the same.
TEST_F(PlacementRouting, TheMainMenuInterstitialDoesNotFallBackToMediation) {
    // A fill rate of 0 keeps the direct interstitial from ever loading, while the main menu's
    // default flag still picks that network.
    Start(R"({"direct": {"interstitial": {"fill_rate": 0}}})");
    Warm();
    Go("MainMenu");
    // Without a ready mediation ad, the empty screen below would prove nothing about fall-back.
    ASSERT_TRUE(wp::MediationService::current().is_ready(AdsIDS::MaxInterstitialAdID));
    Facade().ShowMainMenuInterstitial();
    EXPECT_TRUE(Facade().isShowingAd);
    Frames(3);
    EXPECT_EQ(FullScreen(), "");
}

}  // namespace
