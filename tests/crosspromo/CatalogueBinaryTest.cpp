// The game itself, run twice against one data folder: with the catalogue served, the
// start-up leads to the main menu, whose more-apps panel downloads the descriptor and the
// icons into the cache files; with the server gone, the next run shows what was cached.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"
#include "support/WildpawTool.h"

namespace {

// A 2 x 2 RGBA PNG.
const std::string kIcon(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63"
    "\xf8\xcf\xc0\xf0\x1f\x0c\x81\x34\x18\x00\x00\x49\xc8\x09\xf7\xf9\xab\xb6\x0d\x00\x00\x00"
    "\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    75);

TEST(CatalogueBinary, ASecondRunWithoutTheServerShowsTheCachedEntries) {
    TempFolder folder;
    std::string url;
    {
        LocalHttpServer server;
        std::string apps;
        for (const char* name : {"heron", "badger", "moose"}) {
            server.serve(std::string("/") + name + ".png", {.body = kIcon});
            if (!apps.empty()) apps += ",";
            apps += R"({"AppTitle":")" + std::string(name) + R"(","IconUrl":")" +
                    server.url(std::string("/") + name + ".png") + R"(","Id":"com.wildpawgames.)" +
                    name + R"("})";
        }
        server.serve("/catalogue.json",
                     {.body = R"({"Version":1,"AppsList-Android":[)" + apps + "]}"});
        url = server.url("/catalogue.json");
        // Game time runs as fast as the machine can step it, while the answers take real
        // time: the run is long enough for the menu (about 17 s in) and the downloads.
        const Outcome first = Wildpaw(
            "--headless --seconds 40 --data-dir " + folder.path() + " --catalogue-url " + url,
            folder);
        ASSERT_EQ(first.exit_code, 0) << first.err;
        EXPECT_NE(first.out.find("MoreAppsPage: First time file load"), std::string::npos)
            << first.out;
    }
    for (const char* file : {"MoreAppsCorvell.json", "OldMoreAppIcon_0.png", "OldMoreAppIcon_1.png",
                             "OldMoreAppIcon_2.png"})
        EXPECT_TRUE(std::filesystem::exists(folder.file(file))) << file;

    const Outcome second = Wildpaw(
        "--headless --seconds 20 --data-dir " + folder.path() + " --catalogue-url " + url, folder);
    ASSERT_EQ(second.exit_code, 0) << second.err;
    // Each entry the list adds is logged by its id; the failed refresh changes nothing.
    for (const char* id :
         {"com.wildpawgames.heron", "com.wildpawgames.badger", "com.wildpawgames.moose"})
        EXPECT_NE(second.out.find(id), std::string::npos) << id;
    EXPECT_NE(second.out.find("MoreAppsPage: WWW error: "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.file("OldMoreAppIcon_2.png")));
}

}  // namespace
