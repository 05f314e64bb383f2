// The watch-limited reward buttons, the out-of-cash pop-up and the rate dialog on the real
// pop-ups: counting to the limit, presses against completions, what a completed video pays
// (nothing of an earlier offer), the figures of the out-of-cash pop-up, the rate link, and a
// way out of every pop-up.
#include <climits>
#include <string>

#include "menu/ButtonRewardSystem.h"
#include "menu/RewardMenuScene.h"
#include "platform/ui/text_widget.h"
#include "support/FaultLines.h"

namespace {

using Sub = MmenuManager::SubMenuNames;

class RewardButtons : public RewardMenuScene {
protected:
    void SetUp() override {
        Enter();
        menu->Watchvideo();
        engine.run_frame(kFrame);  // the row's first run wires its buttons
        WaitForVideo();
    }
    std::string Text(const std::string& name) const {
        return Find(name)->get_component<wp::TextWidget>()->text();
    }
    static void VideoDone() { MaxAdManager::RewardedAdDoneEvent.raise(); }
    // The facade asks for its first video some 12 s after start-up, and for the next one
    // as each closes.
    void WaitForVideo() {
        for (int i = 0; i < 300 && !MaxAdManager::Instance->RewardedAdReady(); ++i)
            engine.run_for(0.1);
        ASSERT_TRUE(MaxAdManager::Instance->RewardedAdReady());
    }
    // A press whose video plays to its end (it closes by itself, reward earned).
    void Watch(const std::string& button) {
        WaitForVideo();
        ASSERT_TRUE(Press(button)) << button;
        engine.run_for(6.0);
    }
};

TEST_F(RewardButtons, ShowWhatTheyPayTheirLimitsAndStoredCounts) {
    const char* labels[] = {"Watch: +50 coins", "Watch: +100 coins", "Watch: +150 coins"};
    const char* limits[] = {"of 3", "of 5", "of 10"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(Find("RewardButton" + n)->get_component<wp::ButtonWidget>()->label, labels[i]);
        EXPECT_EQ(Text("WatchLimit" + n), limits[i]);
        EXPECT_EQ(Text("ButtonCount" + n), "0");
    }
    EXPECT_EQ(ButtonRewardSystem::instance.get(), engine.find_component<ButtonRewardSystem>());
}

TEST_F(RewardButtons, AButtonWithLimitThreeCountsAndPaysToItsLimitThenHides) {
    const int gold = Record().PlayerGold;
    const std::string counts[] = {"1", "2"};
    for (const std::string& count : counts) {
        Watch("RewardButton1");
        EXPECT_EQ(Text("ButtonCount1"), count);
        EXPECT_TRUE(Shown("RewardButton1"));
    }
    EXPECT_EQ(Record().PlayerGold, gold + 100);
    EXPECT_FALSE(wp::Prefs::has_key("ButtonCount_0"));
    Watch("RewardButton1");
    EXPECT_EQ(Record().PlayerGold, gold + 150);
    EXPECT_FALSE(Shown("RewardButton1"));
    EXPECT_EQ(Text("ButtonCount1"), "0");
    EXPECT_TRUE(wp::Prefs::has_key("ButtonCount_0"));
    EXPECT_EQ(wp::Prefs::get_int("ButtonCount_0", -1), 0);
    EXPECT_TRUE(log.contains("RewardButton1"));
    EXPECT_TRUE(Shown("RewardButton2"));
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), 1);  // the dispatcher's own
}

// Right after start-up the facade has no video yet: presses say so on screen and subscribe
// nothing, so the video a later press starts counts and pays once.
class RewardButtonsBeforeAVideo : public RewardButtons {
protected:
    void SetUp() override {
        Enter();
        menu->Watchvideo();
        engine.run_frame(kFrame);
    }
};

TEST_F(RewardButtonsBeforeAVideo, APressSaysSoAndTheLaterVideoCountsOnce) {
    const int gold = Record().PlayerGold;
    ASSERT_FALSE(MaxAdManager::Instance->RewardedAdReady());
    ASSERT_TRUE(Press("RewardButton2"));
    ASSERT_TRUE(Shown("VideoNotReady"));
    EXPECT_EQ(Text("VideoNotReady"), "Video not ready, try again in a moment");
    EXPECT_TRUE(log.contains("Video not ready, try again in a moment"));
    EXPECT_FALSE(MaxAdManager::Instance->isShowingAd);
    engine.run_for(3.0);
    EXPECT_FALSE(Shown("VideoNotReady"));  // it stands a moment only
    ASSERT_TRUE(Press("RewardButton2"));
    EXPECT_TRUE(Shown("VideoNotReady"));

    Watch("RewardButton2");
    EXPECT_EQ(Text("ButtonCount2"), "1");
    EXPECT_EQ(Record().PlayerGold, gold + 100);
    // No subscription is left over: an unrelated completion counts nothing.
    VideoDone();
    EXPECT_EQ(Text("ButtonCount2"), "1");
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), 1);
}

TEST_F(RewardButtons, ALeftoverRewardTypePaysNothingBesideTheirOwnCoins) {
    const int gold = Record().PlayerGold;
    GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::Reward_Coin;
    ASSERT_TRUE(Press("RewardButton1"));
    EXPECT_TRUE(MaxAdManager::Instance->isShowingAd);
    VideoDone();
    EXPECT_EQ(Record().PlayerGold, gold + 50);
    EXPECT_EQ(Text("ButtonCount1"), "1");
}

TEST_F(RewardButtons, APressLeftWaitingIsDroppedWhenTheMenuCloses) {
    ASSERT_TRUE(Press("RewardButton1"));
    const int before = MaxAdManager::RewardedAdDoneEvent.count();
    engine.load_scene("GamePlay");
    engine.run_frame(kFrame);
    EXPECT_EQ(MaxAdManager::RewardedAdDoneEvent.count(), before - 2);  // press and dispatcher
    VideoDone();
    EXPECT_EQ(testing_support::FaultLines(log), 0);
}

TEST_F(RewardButtons, TheStoredCountIsReadOnTheFirstRun) {
    wp::Prefs::set_int("ButtonCount_1", 4);
    Enter();
    menu->Watchvideo();
    engine.run_frame(kFrame);
    EXPECT_EQ(Text("ButtonCount2"), "4");
    ASSERT_TRUE(Press("RewardButton2"));
    VideoDone();
    EXPECT_FALSE(Shown("RewardButton2"));
    EXPECT_EQ(wp::Prefs::get_int("ButtonCount_1", -1), 0);
}

// Only 0 is ever stored: a count at or past its limit, or below 0, is a damaged store. It
// starts again from 0 (one error line), so the next video counts one, whatever was stored.
TEST_F(RewardButtons, AStoredCountOutsideItsLimitStartsFromZero) {
    for (const int stored : {INT_MAX, 3, -7}) {
        wp::Prefs::set_int("ButtonCount_0", stored);
        log.clear();
        Enter();
        menu->Watchvideo();
        engine.run_frame(kFrame);
        EXPECT_EQ(Text("ButtonCount1"), "0") << stored;
        EXPECT_EQ(testing_support::FaultLines(log), 1) << stored;
        EXPECT_TRUE(log.has_error_containing("ButtonCount_0")) << stored;
        Watch("RewardButton1");
        EXPECT_EQ(Text("ButtonCount1"), "1") << stored;
        EXPECT_TRUE(Shown("RewardButton1")) << stored;
    }
}

class SmallDialogs : public RewardMenuScene {
protected:
    void SetUp() override { Enter(); }
    std::string Text(const std::string& name) const {
        return Find(name)->get_component<wp::TextWidget>()->text();
    }
};

TEST_F(SmallDialogs, OutOfCashShowsTheCoinsOwnedAndMissing) {
    Record().PlayerGold = 120;
    Record().PlayerList[2].UnlockPrice = 500;
    Record().SelectedPlayer_temp = 2;
    menu->openPlayerUnlockPopup();
    ASSERT_TRUE(SubMenu(Sub::OUT_OF_CASH)->active_self());
    EXPECT_EQ(Text("RequiredCoins"), "380");
    EXPECT_EQ(Text("TotalCoins"), "120");
    // Each opening reads the record again.
    ASSERT_TRUE(Press("OutOfCashOk"));
    Record().PlayerGold = 499;
    menu->showSubMenu(Sub::OUT_OF_CASH);
    EXPECT_EQ(Text("RequiredCoins"), "1");
    EXPECT_EQ(Text("TotalCoins"), "499");
}

TEST_F(SmallDialogs, RateStoresTheMarkOpensTheStorePageAndCloses) {
    rateDialog->set_active(true);
    ASSERT_TRUE(Press("RateButton"));
    EXPECT_EQ(wp::Prefs::get_int("RateUs"), 6676);
    ASSERT_EQ(wp::opened_urls().size(), 1u);
    EXPECT_EQ(wp::opened_urls().back(), "market://details?id=com.wildpaw.survival");
    EXPECT_FALSE(rateDialog->active_self());

    rateDialog->set_active(true);
    ASSERT_TRUE(Press("RateLater"));
    EXPECT_FALSE(rateDialog->active_self());
    EXPECT_EQ(wp::opened_urls().size(), 1u);
}

TEST_F(SmallDialogs, EveryPopupHasAWayOut) {
    const struct {
        Sub popup;
        const char* close;
    } cases[] = {
        {Sub::DAILY_REWARD_POPUP, "DailyRewardClose"},
        {Sub::Watch_Video, "WatchVideoClose"},
        {Sub::OUT_OF_CASH, "OutOfCashOk"},
    };
    for (const auto& c : cases) {
        menu->showSubMenu(c.popup);
        ASSERT_TRUE(Press(c.close)) << c.close;
        EXPECT_FALSE(SubMenu(c.popup)->active_self()) << c.close;
        EXPECT_FALSE(menu->isSubMenuVisible) << c.close;
    }
    menu->showSubMenu(Sub::OUT_OF_CASH);
    ASSERT_TRUE(Press("OutOfCashFreeCoins"));
    EXPECT_TRUE(SubMenu(Sub::FREE_COIN_POPUP)->active_self());
}

}  // namespace
