// The services in core through which the modules above reach each other: each one does
// nothing (or the safe default) until its owner installs it, and a reset of the statics
// (a new engine, the next test) takes it away again, so a run started straight in play never
// pays through, or settles play by, a menu or a play scene of an earlier run.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/CoinPurse.h"
#include "core/InPlayAdDialog.h"
#include "core/LevelInPlay.h"
#include "core/PlayRun.h"
#include "platform/engine/engine.h"
#include "platform/engine/static_ref.h"

namespace {

int calls = 0;
int32_t paid = 0;

class ModuleServices : public ::testing::Test {
protected:
    void SetUp() override {
        calls = 0;
        paid = 0;
    }
    void TearDown() override { wp::reset_statics(); }

    wp::Engine engine{1};  // the time scale is the running engine's
};

TEST_F(ModuleServices, ThePursePaysThroughTheMenuOnlyOnceOpenedAndUntilTheStaticsReset) {
    EXPECT_FALSE(CoinPurse::IsOpen());
    EXPECT_FALSE(CoinPurse::PayThroughMenu(100));
    CoinPurse::Open([](int32_t amount) { paid += amount; });
    EXPECT_TRUE(CoinPurse::IsOpen());
    EXPECT_TRUE(CoinPurse::PayThroughMenu(100));
    EXPECT_TRUE(CoinPurse::PayThroughMenu(200));
    EXPECT_EQ(paid, 300);
    wp::reset_statics();
    EXPECT_FALSE(CoinPurse::IsOpen());
    EXPECT_FALSE(CoinPurse::PayThroughMenu(100));
    EXPECT_EQ(paid, 300);
}

TEST_F(ModuleServices, PlayRunsAtScaleOneUnlessTheInstalledRuleDecides) {
    struct Case {
        const char* what;
        PlayRun::Rule rule;
        float expected;
    };
    const Case cases[] = {
        {"no rule", nullptr, 1},
        {"a rule that finds no play to decide", [] { return false; }, 1},
        {"a rule that settles play stopped",
         [] {
             wp::Engine::current().set_time_scale(0);
             return true;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wp::Engine::current().set_time_scale(0.5f);
        PlayRun::SetRule(c.rule);
        PlayRun::LetPlayRun();
        EXPECT_EQ(wp::Engine::current().time_scale(), c.expected);
    }
    PlayRun::SetRule([] {
        wp::Engine::current().set_time_scale(0);
        return true;
    });
    wp::reset_statics();
    wp::Engine::current().set_time_scale(0.5f);
    PlayRun::LetPlayRun();
    EXPECT_EQ(wp::Engine::current().time_scale(), 1);
}

TEST_F(ModuleServices, TheDialogAndLevelStepsRunOnlyWhileInstalled) {
    InPlayAdDialog::AdStepStarts();
    InPlayAdDialog::AdStepEnds();
    LevelInPlay::ShowSelected();
    EXPECT_EQ(calls, 0);
    InPlayAdDialog::Set([] { calls += 1; }, [] { calls += 10; });
    LevelInPlay::SetShowSelected([] { calls += 100; });
    InPlayAdDialog::AdStepStarts();
    InPlayAdDialog::AdStepEnds();
    LevelInPlay::ShowSelected();
    EXPECT_EQ(calls, 111);
    wp::reset_statics();
    InPlayAdDialog::AdStepStarts();
    InPlayAdDialog::AdStepEnds();
    LevelInPlay::ShowSelected();
    EXPECT_EQ(calls, 111);
}

}  // namespace
