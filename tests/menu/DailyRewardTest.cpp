// Daily rewards on the real pop-up: the first launch, the 24-hour rule across simulated
// days, the doubled collection, the cycle's end, a long absence, the pop-up opening by
// itself after play, and the stored stamp (its form and what an unreadable one means).
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "menu/DailyRewardScript.h"
#include "menu/DayCollectStamp.h"
#include "menu/RewardMenuScene.h"
#include "platform/ui/image_widget.h"
#include "support/FaultLines.h"

namespace {

using Sub = MmenuManager::SubMenuNames;
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

class DailyReward : public RewardMenuScene {
protected:
    DailyRewardScript* Script() const { return engine.find_component<DailyRewardScript>(); }
    bool Offered(int day) const { return Shown("Day" + std::to_string(day + 1) + "Buttons"); }
    // The days whose collect buttons stand, as "0 3" (empty for none); the pop-up is opened
    // to look, since its buttons are shown only inside it.
    std::string OfferedDays() {
        menu->opendailyReward();
        std::string days;
        for (int i = 0; i < 7; ++i)
            if (Offered(i)) days += (days.empty() ? "" : " ") + std::to_string(i);
        menu->CloseSubMenu();
        return days;
    }
    glm::vec4 TileColour(int day) const { return Script()->rewards[day]->color; }
    void Collect(int day) {
        menu->opendailyReward();
        ASSERT_TRUE(Press("Day" + std::to_string(day + 1) + "Collect")) << day;
    }
};

TEST_F(DailyReward, FirstLaunchOffersDayZeroWithoutOpeningThePopup) {
    Enter();
    engine.run_for(2.0);
    EXPECT_TRUE(log.contains("daily reward"));
    EXPECT_FALSE(log.contains("daily reward123"));
    EXPECT_FALSE(SubMenu(Sub::DAILY_REWARD_POPUP)->active_self());
    EXPECT_EQ(OfferedDays(), "0");
    EXPECT_EQ(Script()->DRewardOBj[0].BgHolder->color, Script()->ToCollectSprite);
}

TEST_F(DailyReward, CollectingPaysTheDayKeepsThePopupOpenAndStampsTheTime) {
    Enter();
    const int gold = Record().PlayerGold;
    Collect(0);
    EXPECT_EQ(Record().PlayerGold, gold + 50);
    EXPECT_TRUE(SubMenu(Sub::DAILY_REWARD_POPUP)->active_self());
    EXPECT_FALSE(Offered(0));
    EXPECT_EQ(TileColour(0), kGrey);
    EXPECT_EQ(Script()->DRewardOBj[0].BgHolder->color, Script()->CollectedSprite);
    EXPECT_EQ(wp::Prefs::get_int("DayCheck"), 1);
    const auto stamp = DayCollectStamp::Decode(wp::Prefs::get_string("DayCollectStamp"));
    ASSERT_TRUE(stamp.has_value());
    EXPECT_NEAR(static_cast<double>(*stamp - At("2027-01-01T10:00:00")), 0.0,
                static_cast<double>(wp::kTicksPerSecond));
}

// Day 0 collected at 10:00; the next day is offered only once 24 hours have passed.
TEST_F(DailyReward, TheNextDayWaitsTwentyFourHours) {
    Enter();
    Collect(0);
    const struct {
        const char* at;
        const char* offered;
    } cases[] = {
        {"2027-01-01T23:00:00", ""},
        {"2027-01-02T09:59:00", ""},
        {"2027-01-02T09:59:59", ""},
        {"2027-01-02T10:01:00", "1"},
    };
    for (const auto& c : cases) {
        EnterAt(c.at);
        EXPECT_EQ(OfferedDays(), c.offered) << c.at;
        EXPECT_EQ(TileColour(0), kGrey) << c.at;
    }
}

TEST_F(DailyReward, AWeekAwayOffersOnlyTheNextDay) {
    Enter();
    Collect(0);
    EnterAt("2027-01-08T10:00:00");
    EXPECT_EQ(OfferedDays(), "1");
    EXPECT_EQ(wp::Prefs::get_int("DayCheck"), 1);
}

TEST_F(DailyReward, AfterTheSeventhDayANewCycleStartsADayLater) {
    Enter();
    const int gold = Record().PlayerGold;
    for (int day = 0; day < 7; ++day) {
        EnterAt("2027-01-0" + std::to_string(day + 1) + "T10:0" + std::to_string(day) + ":00");
        ASSERT_EQ(OfferedDays(), std::to_string(day));
        Collect(day);
    }
    EXPECT_EQ(Record().PlayerGold, gold + 1325);
    EXPECT_EQ(wp::Prefs::get_int("DayCheck"), 7);
    EnterAt("2027-01-08T10:05:00");
    EXPECT_EQ(OfferedDays(), "");
    EXPECT_EQ(wp::Prefs::get_int("DayCheck"), 7);
    EnterAt("2027-01-08T10:07:00");
    EXPECT_EQ(OfferedDays(), "0");
    EXPECT_EQ(wp::Prefs::get_int("DayCheck"), 0);
    // The new cycle shows no day as collected.
    for (int day = 0; day < 7; ++day) EXPECT_EQ(TileColour(day), kWhite) << day;
}

TEST_F(DailyReward, DoubledCollectionPaysAtOnceAndClosesHalfASecondLaterWithoutTheVideo) {
    Enter();
    Script()->DRewardOBj[0].CoinValue = 100;
    const int gold = Record().PlayerGold;
    menu->opendailyReward();
    ASSERT_TRUE(Press("Day1Double"));
    EXPECT_EQ(Record().PlayerGold, gold + 200);
    EXPECT_TRUE(MaxAdManager::Instance->isShowingAd);
    EXPECT_EQ(wp::Prefs::get_int("DayCheck"), 1);
    // Real time: a frozen game still closes it.
    wp::Engine::current().set_time_scale(0);
    engine.run_for(0.45);
    EXPECT_TRUE(SubMenu(Sub::DAILY_REWARD_POPUP)->active_self());
    EXPECT_TRUE(Shown("RewardsButton"));
    engine.run_for(0.1);
    EXPECT_FALSE(SubMenu(Sub::DAILY_REWARD_POPUP)->active_self());
    EXPECT_FALSE(Script()->rewardsbtn->active_self());
    EXPECT_EQ(Record().PlayerGold, gold + 200);
}

// The delayed close belongs to the daily pop-up: one the player opened in the meantime
// stays open.
TEST_F(DailyReward, TheDoublingsDelayedCloseLeavesAnotherPopUpOpen) {
    Enter();
    menu->opendailyReward();
    ASSERT_TRUE(Press("Day1Double"));
    ASSERT_TRUE(Press("DailyRewardClose"));
    menu->AddfreeCoin();
    engine.run_for(0.6);
    EXPECT_TRUE(SubMenu(Sub::FREE_COIN_POPUP)->active_self());
    EXPECT_TRUE(menu->isSubMenuVisible);
    EXPECT_EQ(menu->currentSubMenu, Sub::FREE_COIN_POPUP);
}

TEST_F(DailyReward, ALeftoverRewardTypePaysNothingWhenTheDoublingVideoCompletes) {
    Enter();
    const int gold = Record().PlayerGold;
    // A free-coin video was asked for earlier and never completed.
    GpRewardHandler::RewardType = GpRewardHandler::RewardAdType::Reward_Coin;
    menu->opendailyReward();
    ASSERT_TRUE(Press("Day1Double"));
    MaxAdManager::RewardedAdDoneEvent.raise();
    EXPECT_EQ(Record().PlayerGold, gold + 100);
}

TEST_F(DailyReward, AfterPlayThePopupOpensHalfASecondAfterEnteringWhenADayIsOffered) {
    DailyRewardScript::activedialog = true;
    Enter();
    EXPECT_TRUE(log.contains("daily reward123"));
    engine.run_for(0.4);
    EXPECT_FALSE(SubMenu(Sub::DAILY_REWARD_POPUP)->active_self());
    engine.run_for(0.15);
    EXPECT_TRUE(SubMenu(Sub::DAILY_REWARD_POPUP)->active_self());
    EXPECT_TRUE(Shown("Day1Collect"));

    // Collected: the next entries, before and after the day has passed.
    ASSERT_TRUE(Press("Day1Collect"));
    EnterAt("2027-01-02T09:00:00");
    engine.run_for(1.0);
    EXPECT_FALSE(SubMenu(Sub::DAILY_REWARD_POPUP)->active_self());
    EnterAt("2027-01-02T11:00:00");
    engine.run_for(0.6);
    EXPECT_TRUE(SubMenu(Sub::DAILY_REWARD_POPUP)->active_self());
    EXPECT_TRUE(Shown("Day2Collect"));
}

TEST_F(DailyReward, AnUnreadableStampCountsAsAbsentWithOneErrorLine) {
    const std::string too_late = std::to_string(
        static_cast<std::int64_t>((std::uint64_t{1} << 63) | (DayCollectStamp::kMaxTicks + 1)));
    const char* texts[] = {
        "yesterday",     "", "12345", "-1", " -8584028092854775808", "-8584028092854775808x",
        too_late.c_str()};
    for (const char* text : texts) {
        wp::Prefs::set_int("DayCheck", 2);
        wp::Prefs::set_string("DayCollectStamp", text);
        log.clear();
        Enter();
        EXPECT_EQ(testing_support::FaultLines(log), 1) << text;
        EXPECT_TRUE(log.has_error_containing("DayCollectStamp")) << text;
        EXPECT_EQ(OfferedDays(), "2") << text;
    }
}

// A clock once set ahead stamped a collection in the future. More than a day ahead, the
// stamp counts as absent (one line) and today's reward is offered; within a day it still
// holds back the next one.
TEST_F(DailyReward, AStampMoreThanADayAheadCountsAsAbsent) {
    const struct {
        const char* stamp;
        const char* offered;
        bool line;
    } cases[] = {
        {"2030-06-01T10:00:00", "2", true},
        {"2027-01-02T10:01:00", "2", true},
        {"2027-01-02T09:59:00", "", false},
        {"2027-01-01T12:00:00", "", false},
    };
    for (const auto& c : cases) {
        wp::Prefs::set_int("DayCheck", 2);
        wp::Prefs::set_string("DayCollectStamp", DayCollectStamp::Encode(At(c.stamp)));
        log.clear();
        Enter();
        EXPECT_EQ(OfferedDays(), c.offered) << c.stamp;
        int lines = 0;
        for (const wp::LogLine& line : log.lines())
            if (line.text.find("more than a day ahead of the clock; taken as absent") !=
                std::string::npos)
                ++lines;
        EXPECT_EQ(lines, c.line ? 1 : 0) << c.stamp;
        EXPECT_EQ(testing_support::FaultLines(log), 0) << c.stamp;
    }
}

TEST_F(DailyReward, DaysCollectedWithoutAStampOfferTheNextDay) {
    wp::Prefs::set_int("DayCheck", 3);
    Enter();
    EXPECT_EQ(testing_support::FaultLines(log), 0);
    EXPECT_EQ(OfferedDays(), "3");
    for (int day = 0; day < 3; ++day) EXPECT_EQ(TileColour(day), kGrey) << day;
}

// A damaged "DayCheck": below 0 starts the cycle (one error line), past the cycle's end
// begins a new one once a day has passed; the largest int as soon as the smallest past it.
TEST_F(DailyReward, ADayCheckOutsideTheCycleIsBroughtBack) {
    const struct {
        int stored;
        int errors;
        const char* offered;
    } cases[] = {{-3, 1, "0"}, {12, 0, "0"}, {7, 0, "0"}, {INT_MAX, 0, "0"}};
    for (const auto& c : cases) {
        wp::Prefs::set_int("DayCheck", c.stored);
        log.clear();
        Enter();
        EXPECT_EQ(testing_support::FaultLines(log), c.errors) << c.stored;
        EXPECT_EQ(OfferedDays(), c.offered) << c.stored;
        EXPECT_EQ(wp::Prefs::get_int("DayCheck"), 0) << c.stored;
    }
}

// The stored form: negative decimal text, top bits 1 and 0, UTC ticks.
TEST(DayCollectStampCodec, AKnownDateIsStoredAsNegativeTextAndReadsBack) {
    const char* old_tz = std::getenv("TZ");
    const std::string saved = old_tz != nullptr ? old_tz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const wp::LocalTicks at = *wp::parse_local_time("2027-01-01T10:00:00");
    EXPECT_EQ(at, 639'343'944'000'000'000);
    EXPECT_EQ(DayCollectStamp::Encode(at), "-8584028092854775808");
    EXPECT_EQ(DayCollectStamp::Decode("-8584028092854775808"), at);
    // A zone east of UTC stores the same reading an hour earlier.
    setenv("TZ", "CET-1", 1);
    tzset();
    EXPECT_EQ(DayCollectStamp::Encode(at),
              std::to_string(-8584028092854775808LL - 3600 * wp::kTicksPerSecond));
    EXPECT_EQ(DayCollectStamp::Decode(DayCollectStamp::Encode(at)), at);
    if (old_tz != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DayCollectStampCodec, TheLimitsOfTheCalendarRoundTrip) {
    for (const char* text : {"0001-01-02T00:00:00", "2024-02-29T23:59:59", "9999-12-30T12:00:00"}) {
        const wp::LocalTicks at = *wp::parse_local_time(text);
        const std::string stored = DayCollectStamp::Encode(at);
        EXPECT_EQ(stored.front(), '-') << text;
        EXPECT_EQ(DayCollectStamp::Decode(stored), at) << text;
    }
}

}  // namespace
