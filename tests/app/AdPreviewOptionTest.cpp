// `--ad-preview WHAT`: a sample ad of the mediation service without the game's ad managers.
// Headless, a shown interstitial pauses the game and closes itself after its show time;
// an unknown format is a wrong command line.
#include <gtest/gtest.h>

#include <string>

#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

TEST(AdPreviewOption, AnInterstitialShowsPausesAndClosesItselfHeadless) {
    TempFolder data;
    const CommandResult r = RunCommand(std::string(WILDPAW_BINARY) +
                                       " --headless --seconds 8 --seed 3 --scene MainMenu "
                                       "--ad-preview interstitial --ad-preview debugger "
                                       "--data-dir " +
                                       data.path() + " 2>&1");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // In this order, each once.
    size_t at = 0;
    for (const char* line :
         {"mediation ad service: debugging screen opened", "ad preview: interstitial displayed",
          "ad preview: application paused", "ad preview: interstitial hidden",
          "ad preview: application resumed"}) {
        const size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << r.out;
        EXPECT_EQ(r.out.find(line, found + 1), std::string::npos) << line;
        at = found;
    }
}

TEST(AdPreviewOption, RefusesAnUnknownFormat) {
    TempFolder data;
    for (const char* args : {"--ad-preview banner", "--ad-preview"}) {
        const CommandResult r =
            RunCommand(std::string(WILDPAW_BINARY) + " --headless --seconds 0 --data-dir " +
                       data.path() + " " + args + " 2>&1");
        EXPECT_EQ(r.exit_code, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("--ad-preview"), std::string::npos) << r.out;
    }
}

}  // namespace
