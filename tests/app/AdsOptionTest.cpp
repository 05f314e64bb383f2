// `--ads FILE`: listed in the help, refused without a file name like every other option,
// and a run given a file (good, bad or missing) plays on: a bad behaviour file costs the
// ad services one line when they start, never the run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

TEST(AdsOption, IsListedAndRefusedWithoutAFile) {
    const CommandResult help = RunCommand(std::string(WILDPAW_BINARY) + " --help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("--ads FILE"), std::string::npos);

    TempFolder data;
    for (const char* args : {"--ads ''", "--ads"}) {
        const CommandResult r =
            RunCommand(std::string(WILDPAW_BINARY) + " --headless --seconds 0 --data-dir " +
                       data.path() + " " + args + " 2>&1");
        EXPECT_EQ(r.exit_code, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("--ads"), std::string::npos) << r.out;
    }
}

TEST(AdsOption, ARunWithAnyFilePlaysOn) {
    TempFolder data;
    std::ofstream(data.file("bad.json")) << "not json";
    for (const std::string& file : {data.file("bad.json"), data.file("missing.json")}) {
        const CommandResult r =
            RunCommand(std::string(WILDPAW_BINARY) + " --headless --seconds 0.1 --data-dir " +
                       data.path() + " --ads " + file + " 2>&1");
        EXPECT_EQ(r.exit_code, 0) << r.out;
    }
}

}  // namespace
