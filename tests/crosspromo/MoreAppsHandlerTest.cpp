// The more-apps panel against a real local HTTP server: what each app run downloads, caches
// and shows, and what a hostile catalogue cannot make it do.
#include "crosspromo/MoreAppsHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/DeploymentSettings.h"
#include "crosspromo/CatalogueSprites.h"
#include "crosspromo/ItemLoader.h"
#include "crosspromo/ItemView.h"
#include "crosspromo/MoreAppsScrollController.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/net/http_client.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/system/url_opener.h"
#include "platform/ui/scroll_view.h"
#include "support/Frame.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A 2 x 2 RGBA PNG, and one whose header claims 4096 x 4096 (over the pixel cap).
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63"
    "\xf8\xcf\xc0\xf0\x1f\x0c\x81\x34\x18\x00\x00\x49\xc8\x09\xf7\xf9\xab\xb6\x0d\x00\x00\x00"
    "\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    75);
// The same, red.
const std::string kRedPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63"
    "\xf8\xcf\xc0\xf0\x1f\x84\x19\x60\x0c\x00\x47\xca\x07\xf9\x67\x59\x6e\xb7\x00\x00\x00\x00"
    "\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);
const std::string kHugePng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x10\x00\x00\x00"
    "\x10\x00\x08\x06\x00\x00\x00\xf2\xa3\x24\x17\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63"
    "\x60\xa0\x0c\x00\x00\x00\x40\x00\x01\xb7\x34\x7c\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae"
    "\x42\x60\x82",
    69);

struct Entry {
    std::string title;
    std::string id;
    std::string icon;  // a path on the server, or a whole URL
};

class MoreApps : public ::testing::Test {
protected:
    // A descriptor as the catalogue's server writes one.
    std::string Catalogue(int version, const std::vector<Entry>& entries) const {
        std::string list;
        for (const Entry& e : entries) {
            const std::string icon = e.icon.rfind('/', 0) == 0 ? server.url(e.icon) : e.icon;
            list += std::string(list.empty() ? "" : ",") + R"({"AppTitle":")" + e.title +
                    R"(","IconUrl":")" + icon + R"(","Id":")" + e.id + R"(","Extra":1})";
        }
        return R"({"Version":)" + std::to_string(version) + R"(,"AppsList-Android":[)" + list +
               R"(],"AppsList-iOS":[]})";
    }
    void ServeCatalogue(const std::string& text) {
        server.serve("/catalogue.json", {.body = text});
    }
    void ServeIcons(int count) {
        for (int i = 0; i < count; ++i)
            server.serve("/icon" + std::to_string(i) + ".png", {.body = kPng});
    }
    static std::vector<Entry> Apps(int count) {
        std::vector<Entry> apps;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            apps.push_back({"App " + n, "com.example.app" + n, "/icon" + n + ".png"});
        }
        return apps;
    }

    // One app run: a new engine over the same data folder, the panel's scene, frames until
    // every request has been answered and handled.
    void StartRun() {
        log.reset();
        engine.reset();
        log = std::make_unique<wp::LogCapture>();
        engine = std::make_unique<wp::Engine>(3);
        wp::set_persistent_data_path(folder.path());
        wp::clear_opened_urls();
        engine->add_scene("Panel", [this](wp::Scene& scene) { Build(scene); });
        engine->load_scene("Panel");
        engine->run_frame(kFrame);
        Settle();
    }
    void TearDown() override { engine.reset(); }

    void Build(wp::Scene& scene) {
        wp::GameObject* button = scene.create_object("MoreGamesButton");
        wp::GameObject* content = scene.create_object("Content");
        wp::GameObject* holder = scene.create_object("MoreApps");
        if (!builtIn.empty())
            holder->add_component_with<ItemLoader>([&](ItemLoader& l) { l.AndroidApps = builtIn; });
        holder->add_component_with<MoreAppsScrollController>([&](MoreAppsScrollController& l) {
            l._itemPrefab = {"Item", [](wp::GameObject& root) {
                                 auto* image = root.add_component<wp::ImageWidget>();
                                 auto* text = root.add_component<wp::TextWidget>();
                                 auto* press = root.add_component<wp::ButtonWidget>();
                                 root.add_component_with<ItemView>([&](ItemView& v) {
                                     v.icon = image;
                                     v.appName = text;
                                     v.btn = press;
                                 });
                             }};
            l._fitter = content;
            l.scrollView = content->add_component<wp::ScrollView>();
        });
        holder->add_component_with<MoreAppsHandler>([&](MoreAppsHandler& h) {
            h.logOn = true;
            h._moreAppsBtn = button;
            h.configFileUrl = catalogueUrl.empty() ? server.url("/catalogue.json") : catalogueUrl;
        });
    }

    // Frames until no request has been in flight for a while (icons follow one another).
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        int quiet = 0;
        while (quiet < 30 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
            engine->run_frame(kFrame);
            quiet = wp::engine_http_client(*engine).in_flight() == 0 ? quiet + 1 : 0;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "requests never ended";
    }

    wp::GameObject* Find(const char* name) { return engine->active_scene()->find_object(name); }
    // The entries' titles, in list order.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const auto& child : Find("Content")->children())
            titles.push_back(child->get_component<wp::TextWidget>()->text());
        return titles;
    }
    bool ButtonShown() {
        wp::GameObject* button = Find("MoreGamesButton");
        return button != nullptr && button->active_in_hierarchy();
    }
    std::string Cached() {
        std::vector<uint8_t> bytes;
        if (!wp::read_file(folder.file("MoreAppsCorvell.json"), bytes, nullptr)) return "<none>";
        return {bytes.begin(), bytes.end()};
    }
    bool HasIcon(int i) {
        return wp::file_exists(folder.file("OldMoreAppIcon_" + std::to_string(i) + ".png"));
    }
    std::string Icon(int i) {
        std::vector<uint8_t> bytes;
        if (!wp::read_file(folder.file("OldMoreAppIcon_" + std::to_string(i) + ".png"), bytes,
                           nullptr))
            return "<none>";
        return {bytes.begin(), bytes.end()};
    }
    // The red of each entry's icon's second pixel, in list order: 0 for kPng, 255 for
    // kRedPng (-1: no picture).
    std::vector<int> IconReds() {
        std::vector<int> reds;
        for (const auto& child : Find("Content")->children()) {
            const auto& sprite = child->get_component<wp::ImageWidget>()->picture();
            reds.push_back(sprite ? sprite->texture->pixels().at(4) : -1);
        }
        return reds;
    }
    std::set<std::string> FolderFiles() {
        std::set<std::string> names;
        for (const auto& f : fs::directory_iterator(folder.path()))
            names.insert(f.path().filename().string());
        return names;
    }

    TempFolder folder;
    LocalHttpServer server;
    std::string catalogueUrl;
    std::vector<ItemLoader::ItemElement> builtIn;
    std::unique_ptr<wp::LogCapture> log;
    std::unique_ptr<wp::Engine> engine;
};

TEST_F(MoreApps, FirstRunCachesTheDescriptorAndItsIconsAndReplacesTheBuiltInEntriesOnce) {
    builtIn = {{DrawnIcon(0x204060, 0xffffff), "Built in", "com.example.builtin"}};
    const std::string text = Catalogue(1, Apps(3));
    ServeCatalogue(text);
    ServeIcons(3);
    StartRun();

    EXPECT_EQ(Cached(), text);
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> icon;
        ASSERT_TRUE(wp::read_file(folder.file("OldMoreAppIcon_" + std::to_string(i) + ".png"), icon,
                                  nullptr));
        EXPECT_EQ(std::string(icon.begin(), icon.end()), kPng);
        EXPECT_EQ(server.requests("/icon" + std::to_string(i) + ".png"), 1);
    }
    EXPECT_EQ(Titles(), (std::vector<std::string>{"App 0", "App 1", "App 2"}));
    EXPECT_EQ(Find("MoreApps")->get_component<MoreAppsScrollController>()->ItemCount(), 3);
    EXPECT_EQ(Find("Content")->get_component<wp::ScrollView>()->content_height, 3 * 110.0f);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(server.requests("/catalogue.json"), 1) << "no second download in the run";
    EXPECT_TRUE(log->contains("MoreAppsPage: First time file load"));
    EXPECT_TRUE(log->contains("MoreAppsPage: Descriptor downloaded"));
    EXPECT_EQ(log->error_count(), 0);
    EXPECT_EQ(Find("MoreApps")->get_component<ItemLoader>(), nullptr)
        << "the loader is gone after 0.1 s";

    // A press opens the entry's store page, and nothing else.
    ASSERT_TRUE(Find("Content")->children()[1]->get_component<wp::ButtonWidget>()->click());
    EXPECT_EQ(wp::opened_urls(),
              (std::vector<std::string>{"market://details?id=com.example.app1"}));
}

TEST_F(MoreApps, NextRunAtTheSameVersionShowsTheCacheAndDownloadsTheDescriptorOnce) {
    const std::string text = Catalogue(1, Apps(3));
    ServeCatalogue(text);
    ServeIcons(3);
    StartRun();
    StartRun();

    EXPECT_EQ(Titles(), (std::vector<std::string>{"App 0", "App 1", "App 2"}));
    EXPECT_EQ(server.requests("/catalogue.json"), 2);
    EXPECT_EQ(server.requests("/icon0.png"), 1) << "cached icons are not fetched again";
    EXPECT_TRUE(log->contains("NewN  1"));
    EXPECT_TRUE(log->contains("OldN 1"));
    EXPECT_TRUE(log->contains("MoreAppsPage: Downloaded version is not new."));
    EXPECT_EQ(Cached(), text);
}

TEST_F(MoreApps, AGreaterVersionWithFewerEntriesDeletesTheExtraIconAndRebuildsTheList) {
    ServeCatalogue(Catalogue(1, Apps(3)));
    ServeIcons(3);
    StartRun();
    std::vector<Entry> two = Apps(2);
    two[0].title = "Renamed 0";
    const std::string text = Catalogue(2, two);
    ServeCatalogue(text);
    StartRun();

    EXPECT_EQ(Cached(), text);
    EXPECT_TRUE(HasIcon(0));
    EXPECT_TRUE(HasIcon(1));
    EXPECT_FALSE(HasIcon(2));
    EXPECT_EQ(server.requests("/icon0.png"), 1) << "icons of kept indices are reused";
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Renamed 0", "App 1"}));
    EXPECT_EQ(server.requests("/catalogue.json"), 2) << "the rebuilt pass does not download again";
}

// Icons belong to their entries: where a new version puts another app (or another icon)
// at an index, that entry gets its own icon; an unchanged entry keeps its cached one.
TEST_F(MoreApps, AnEntryThatChangedAtAnIndexGetsItsOwnIcon) {
    ServeCatalogue(Catalogue(1, Apps(3)));
    ServeIcons(3);
    StartRun();
    std::vector<Entry> next = Apps(3);
    next[1] = {"Yellow Game", "com.example.yellow", "/yellow.png"};
    next[2].icon = "/icon2-new.png";  // the same app with a new icon
    server.serve("/yellow.png", {.body = kRedPng});
    server.serve("/icon2-new.png", {.body = kRedPng});
    ServeCatalogue(Catalogue(2, next));
    StartRun();

    EXPECT_EQ(Titles(), (std::vector<std::string>{"App 0", "Yellow Game", "App 2"}));
    EXPECT_EQ(Icon(0), kPng);
    EXPECT_EQ(Icon(1), kRedPng);
    EXPECT_EQ(Icon(2), kRedPng);
    EXPECT_EQ(IconReds(), (std::vector<int>{0, 255, 255}));
    EXPECT_EQ(server.requests("/icon0.png"), 1) << "an unchanged entry keeps its icon";
    EXPECT_EQ(server.requests("/yellow.png"), 1);

    // The next run shows the same, from the cache.
    StartRun();
    EXPECT_EQ(server.requests("/yellow.png"), 1);
    EXPECT_EQ(IconReds(), (std::vector<int>{0, 255, 255}));
}

// A cache of an older version kept icons by index alone, so an icon there may be another
// app's: the first run of this version drops them once (one line) and fetches each again
// for its own entry; later runs keep what it cached.
TEST_F(MoreApps, IconsOfAnOlderCacheAreFetchedAgainOnce) {
    const std::string text = Catalogue(1, {{"Yellow Game", "com.example.yellow", "/yellow.png"}});
    { std::ofstream(folder.file("MoreAppsCorvell.json")) << text; }
    { std::ofstream(folder.file("OldMoreAppIcon_0.png"), std::ios::binary) << kRedPng; }
    server.serve("/yellow.png", {.body = kPng});
    ServeCatalogue(text);
    StartRun();
    EXPECT_TRUE(
        log->contains("MoreAppsPage: icons cached by an older version may belong to "
                      "other entries; they are fetched again"));
    EXPECT_EQ(Icon(0), kPng);
    EXPECT_EQ(IconReds(), (std::vector<int>{0}));

    StartRun();
    EXPECT_FALSE(
        log->contains("MoreAppsPage: icons cached by an older version may belong to "
                      "other entries; they are fetched again"));
    EXPECT_EQ(server.requests("/yellow.png"), 1);
    EXPECT_EQ(IconReds(), (std::vector<int>{0}));
}

// A cached descriptor that does not read is set aside with one line, and the catalogue
// comes again as on a first run; icons cached beside it belong to no known entry and are
// fetched again. The next run reads the new cache without a parse error.
TEST_F(MoreApps, ADamagedCachedDescriptorIsSetAsideAndFetchedAgain) {
    builtIn = {{DrawnIcon(0x204060, 0xffffff), "Built in", "com.example.builtin"}};
    ServeCatalogue(Catalogue(1, Apps(2)));
    ServeIcons(2);
    {
        std::ofstream(folder.file("MoreAppsCorvell.json"))
            << R"({"Version":3,"AppsList-Android":[)";
    }
    { std::ofstream(folder.file("OldMoreAppIcon_0.png"), std::ios::binary) << kRedPng; }
    { std::ofstream(folder.file("MoreAppsCorvell.json.entry-icons")); }
    StartRun();

    EXPECT_TRUE(log->contains_error("MoreAppsPage: Json parse error"));
    EXPECT_TRUE(log->has_error_containing(
        "MoreAppsPage: the cached descriptor does not read; set aside as "));
    EXPECT_FALSE(log->contains_error("MoreAppsPage: desciptor is NULL"));
    int aside = 0;
    for (const std::string& name : FolderFiles())
        aside += name.starts_with("MoreAppsCorvell.json.unreadable-") ? 1 : 0;
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(Cached(), Catalogue(1, Apps(2)));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"App 0", "App 1"}));
    EXPECT_EQ(Icon(0), kPng) << "the stray icon was fetched again";

    StartRun();
    EXPECT_FALSE(log->has_error_containing("MoreAppsPage: Json parse error"));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"App 0", "App 1"}));
}

// A catalogue whose only entry is this app leaves nothing to show: the button goes rather
// than open an empty panel.
TEST_F(MoreApps, ACatalogueThatLeavesNoEntryHidesTheButton) {
    builtIn = {{DrawnIcon(0x204060, 0xffffff), "Built in", "com.example.builtin"}};
    std::vector<Entry> own = Apps(1);
    own[0].id = std::string(DeploymentSettings::AppPackageId);
    ServeCatalogue(Catalogue(1, own));
    ServeIcons(1);
    StartRun();
    EXPECT_TRUE(Titles().empty());
    EXPECT_FALSE(ButtonShown());
}

// A cache that cannot be written (here the descriptor's name is taken by a folder, as a
// full disk refuses a file) still shows what was fetched, icons included, and caches none
// of its icons.
TEST_F(MoreApps, ADescriptorThatCannotBeCachedIsShownAllTheSame) {
    fs::create_directory(folder.file("MoreAppsCorvell.json"));
    ServeCatalogue(Catalogue(1, Apps(2)));
    ServeIcons(2);
    StartRun();
    EXPECT_TRUE(log->has_error_containing("MoreAppsPage: "));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"App 0", "App 1"}));
    EXPECT_EQ(IconReds(), (std::vector<int>{0, 0}));
    EXPECT_TRUE(ButtonShown());
    EXPECT_FALSE(HasIcon(0));
    EXPECT_FALSE(HasIcon(1));
}

TEST_F(MoreApps, LeavesOutItsOwnAppAndEntriesWhoseIconFails) {
    std::vector<Entry> apps = Apps(4);
    apps[1].id = std::string(DeploymentSettings::AppPackageId);
    ServeCatalogue(Catalogue(1, apps));
    ServeIcons(4);
    server.serve("/icon2.png", {.status = 404, .body = "not here"});
    StartRun();

    EXPECT_EQ(Titles(), (std::vector<std::string>{"App 0", "App 3"}));
    EXPECT_TRUE(log->contains_error("MoreAppsPage: WWW error: HTTP 404"));
    EXPECT_TRUE(log->contains_error("MoreAppsPage: Failded to load image"));
    EXPECT_FALSE(HasIcon(2));

    // The failed icon is tried again on the next pass.
    ServeIcons(4);
    StartRun();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"App 0", "App 2", "App 3"}));
}

TEST_F(MoreApps, NothingAvailableLeavesTheButtonHiddenUnlessThereAreBuiltInEntries) {
    catalogueUrl = "http://127.0.0.1:" + std::to_string(LocalHttpServer::closed_port()) + "/c.json";
    StartRun();
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(log->has_error_containing("MoreAppsPage: WWW error: "));
    EXPECT_EQ(Cached(), "<none>");

    builtIn = {{DrawnIcon(0x204060, 0xffffff), "Built in", "com.example.builtin"}};
    StartRun();
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Built in"}));
    ASSERT_TRUE(Find("Content")->children()[0]->get_component<wp::ButtonWidget>()->click());
    EXPECT_EQ(wp::opened_urls(),
              (std::vector<std::string>{"market://details?id=com.example.builtin"}));
}

// A catalogue is outside input. Entry-level rows run on a first start and must show only
// the safe entries; descriptor-level rows replace a good cached catalogue and must change
// nothing cached. Either way nothing is written but the panel's own files, and no link
// other than a store link of a package name opens.
TEST_F(MoreApps, AHostileCatalogueChangesNothingButWhatItMay) {
    const std::string longId = "com." + std::string(150, 'a');
    // Fifty full entries, then 9,950 that would not even read: past the bound none is read.
    const auto tenThousand = [this] {
        std::string list;
        for (int i = 0; i < 10000; ++i)
            list += std::string(i == 0 ? "" : ",") +
                    (i < 50 ? R"({"AppTitle":"T","IconUrl":")" + server.url("/icon0.png") +
                                  R"(","Id":"a.b"})"
                            : std::string("{}"));
        return R"({"Version":9,"AppsList-Android":[)" + list + "]}";
    };
    struct Row {
        const char* name;
        std::function<std::string()> descriptor;  // served at version 2 over a cached version 1
        std::vector<std::string> titles;  // shown afterwards; empty: the cached list stays
        const char* line;  // an error line that must be written
    };
    auto with = [this](const Entry& hostile) {
        return [this, hostile] {
            return Catalogue(2, {{"Good", "com.example.good", "/icon0.png"}, hostile});
        };
    };
    const std::vector<std::string> good{"Good"};
    const std::vector<Row> rows = {
        {"dotdot id", with({"Bad", "com..example", "/icon1.png"}), good,
         "left out: its Id is not a package name"},
        {"path id", with({"Bad", "../../etc/passwd", "/icon1.png"}), good,
         "left out: its Id is not a package name"},
        {"slash id", with({"Bad", "com/example", "/icon1.png"}), good,
         "left out: its Id is not a package name"},
        {"space id", with({"Bad", "com.example app", "/icon1.png"}), good,
         "left out: its Id is not a package name"},
        {"script id", with({"Bad", "javascript:alert(1)", "/icon1.png"}), good,
         "left out: its Id is not a package name"},
        {"long id", with({"Bad", longId, "/icon1.png"}), good,
         "left out: its Id is not a package name"},
        {"file icon", with({"Bad", "com.example.bad", "file:///etc/passwd"}), good,
         "left out: its IconUrl is not http(s)"},
        {"endless icon", with({"Bad", "com.example.bad", "/endless.png"}), good,
         "MoreAppsPage: Failded to load image"},
        {"50 MB icon", with({"Bad", "com.example.bad", "/huge.bin"}), good,
         "MoreAppsPage: Failded to load image"},
        {"over the pixel cap", with({"Bad", "com.example.bad", "/wide.png"}), good,
         "MoreAppsPage: Failded to load image"},
        {"not a picture", with({"Bad", "com.example.bad", "/text.png"}), good,
         "MoreAppsPage: Failded to load image"},
        {"invalid JSON",
         [] { return std::string(R"({"Version":2,"AppsList-Android":[)"); },
         {},
         "MoreAppsPage: Json parse error"},
        {"wrong types",
         [] { return std::string(R"({"Version":"2","AppsList-Android":{}})"); },
         {},
         "MoreAppsPage: Json parse error"},
        {"an entry of the wrong type",
         [] {
             return std::string(
                 R"({"Version":2,"AppsList-Android":[{"AppTitle":1,"IconUrl":"http://a/b","Id":"a.b"}]})");
         },
         {},
         "MoreAppsPage: Json parse error"},
        {"oversized",
         [] {
             return R"({"Version":2,"AppsList-Android":[],"Pad":")" +
                    std::string(size_t{300} * 1024, 'x') + "\"}";
         },
         {},
         "MoreAppsPage: WWW error: "},
        {"10,000 entries", tenThousand, std::vector<std::string>(50, "T"),
         "catalogue entries dropped past the first 50"},
    };
    server.serve("/endless.png", {.endless = true});
    server.serve("/huge.bin", {.body = std::string(size_t{50} * 1024 * 1024, 'x')});
    server.serve("/wide.png", {.body = kHugePng});
    server.serve("/text.png", {.body = "<html>not a picture</html>"});
    ServeIcons(2);
    const std::set<std::string> allowed = [] {
        std::set<std::string> names{"MoreAppsCorvell.json", "MoreAppsCorvell.json.entry-icons"};
        for (int i = 0; i < 50; ++i) names.insert("OldMoreAppIcon_" + std::to_string(i) + ".png");
        return names;
    }();

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& f : fs::directory_iterator(folder.path())) fs::remove(f.path());
        const std::string cached = Catalogue(1, {{"Cached", "com.example.cached", "/icon1.png"}});
        ServeCatalogue(cached);
        StartRun();
        ASSERT_EQ(Titles(), (std::vector<std::string>{"Cached"}));

        ServeCatalogue(row.descriptor());
        StartRun();
        EXPECT_TRUE(log->has_error_containing(row.line));
        if (row.titles.empty()) {
            EXPECT_EQ(Cached(), cached) << "a refused descriptor changes nothing cached";
            EXPECT_EQ(Titles(), (std::vector<std::string>{"Cached"}));
        } else {
            EXPECT_EQ(Titles(), row.titles);
        }
        for (const std::string& name : FolderFiles()) EXPECT_TRUE(allowed.count(name)) << name;
        for (const std::string& url : wp::opened_urls())
            EXPECT_EQ(url.rfind("market://details?id=", 0), 0u);
    }
}

}  // namespace
