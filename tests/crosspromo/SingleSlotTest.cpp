// The two single-slot cross-promotion placements against a real local HTTP server: which
// cached icons a slot rotates through, what a download does to the cache, the remote
// switches, the app's own entry, and a descriptor that shrinks under the held indices. Each
// case runs for both placements.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/RemoteConfig_Script.h"
#include "core/DeploymentSettings.h"
#include "crosspromo/ItemLoaderNativeAds.h"
#include "crosspromo/ItemLoaderRectangle.h"
#include "crosspromo/ItemViewNativeAds.h"
#include "crosspromo/ItemViewRectangle.h"
#include "crosspromo/MoreAppsHandlerNativeAds.h"
#include "crosspromo/MoreAppsHandlerRectangle.h"
#include "crosspromo/RandomActivationNative.h"
#include "crosspromo/RandomActivationRectangle.h"
#include "crosspromo/UtilsNativeAds.h"
#include "crosspromo/UtilsRectangle.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/system/network_reachability.h"
#include "platform/system/url_opener.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "support/Frame.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// A 1 x 1 PNG.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63"
    "\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82",
    70);

// A descriptor of `count` entries "App <i>" (package "com.otherpaw.app<i>", icon
// /icon<i>.png on `server`); `ownAt` names an entry that carries the running app's id.
std::string Descriptor(const LocalHttpServer& server, int version, int count, int ownAt = -1) {
    std::ostringstream json;
    json << R"({"Version":)" << version << R"(,"AppsList-Android":[)";
    for (int i = 0; i < count; ++i) {
        const std::string id = i == ownAt ? std::string(DeploymentSettings::AppPackageId)
                                          : "com.otherpaw.app" + std::to_string(i);
        json << (i > 0 ? "," : "") << R"({"AppTitle":"App )" << i << R"(","IconUrl":")"
             << server.url("/icon" + std::to_string(i) + ".png") << R"(","Id":")" << id << "\"}";
    }
    json << "]}";
    return json.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a placement's test needs of it, whichever it is.
struct Slot {
    wp::GameObject* object = nullptr;
    SingleSlotHandler* handler = nullptr;
    SingleSlotList* list = nullptr;
};

// Builds a slot as the scenes do: handler, list, built-in loader and rotation on one object
// with the slot's layout; entries from a template whose widgets its view names.
template <class Handler, class List, class View, class Loader, class Rotation>
Slot BuildSlot(wp::Scene& scene, const std::string& url, wp::Handle<wp::ButtonWidget> View::*button,
               std::vector<ItemLoader::ItemElement> Loader::*builtIns,
               wp::Handle<List> Rotation::*rotationList) {
    wp::GameObject* o = scene.create_object("Slot");
    o->add_component_with<wp::UiLayout>([](wp::UiLayout& l) {
        l.anchor = {0.5f, 1};
        l.offset = {300, -150};
        l.size = {260, 150};
    });
    auto* list = o->add_component_with<List>([&](List& l) {
        l._itemPrefab = {"Entry", [button](wp::GameObject& entry) {
                             entry.add_component<wp::UiLayout>();
                             auto* view = entry.add_component<View>();
                             view->icon = entry.add_component<wp::ImageWidget>();
                             view->appName = entry.add_component<wp::TextWidget>();
                             view->*button = entry.add_component<wp::ButtonWidget>();
                         }};
    });
    o->add_component_with<Loader>([&](Loader& l) {
        (l.*builtIns).push_back({nullptr, "Built-in", "com.otherpaw.builtin"});
    });
    auto* handler = o->add_component_with<Handler>([&](Handler& h) {
        h.configFileUrl = url;
        h.logOn = true;
    });
    o->add_component_with<Rotation>([&](Rotation& r) { r.*rotationList = list; });
    return {o, handler, list};
}

// One placement: its own files and lines, the other placement's descriptor (which the
// rotation waits for), its remote switch, and how to build it.
struct Variant {
    const char* name;
    CatalogueFiles files;
    CatalogueFiles otherFiles;
    const char* parseErrorLine;
    bool RemoteConfig_Script::*switchOff;
    Slot (*build)(wp::Scene&, const std::string&);
};

const Variant kVariants[] = {
    {"Native", UtilsNativeAds::Files, UtilsRectangle::Files, "MoreAppsPage: Json parse error",
     &RemoteConfig_Script::disableNativeCP,
     [](wp::Scene& s, const std::string& url) {
         return BuildSlot<MoreAppsHandlerNativeAds, MoreAppsScrollControllerNativeAds,
                          ItemViewNativeAds, ItemLoaderNativeAds, RandomActivationNative>(
             s, url, &ItemViewNativeAds::btnNativeAds, &ItemLoaderNativeAds::AndroidAppsNativeAds,
             &RandomActivationNative::masControllerNative);
     }},
    {"Rectangle", UtilsRectangle::Files, UtilsNativeAds::Files,
     "MoreAppsPageRectangle: Json parse error", &RemoteConfig_Script::disableLandscapeCP,
     [](wp::Scene& s, const std::string& url) {
         return BuildSlot<MoreAppsHandlerRectangle, MoreAppsScrollControllerRectangle,
                          ItemViewRectangle, ItemLoaderRectangle, RandomActivationRectangle>(
             s, url, &ItemViewRectangle::btn, &ItemLoaderRectangle::AndroidApps,
             &RandomActivationRectangle::masControllerRectangle);
     }},
};

void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.name;
}

class SingleSlotTest : public ::testing::TestWithParam<Variant> {
protected:
    SingleSlotTest() { wp::set_persistent_data_path(data.path()); }

    const Variant& variant() const { return GetParam(); }
    void Cache(const std::string& json) { WriteFile(DescriptorPath(variant().files), json); }
    // Icons this version cached (its marker beside them).
    void CacheIcons(std::initializer_list<int> indices) {
        WriteFile(EntryIconsMarkerPath(variant().files), "");
        for (int i : indices) WriteFile(IconPath(variant().files, i), kPng);
    }
    void ServeIcons(int count) {
        for (int i = 0; i < count; ++i)
            server.serve("/icon" + std::to_string(i) + ".png", {.body = kPng});
    }
    // The other placement's descriptor: without it the rotation does not start.
    void CacheOtherDescriptor() { WriteFile(DescriptorPath(variant().otherFiles), "{}"); }

    // Opens a scene with the slot; `network` is what reachability answers.
    void Open(bool network) {
        wp::set_network_reachability(network ? wp::NetworkReachability::ViaLocalAreaNetwork
                                             : wp::NetworkReachability::NotReachable);
        engine.add_scene("Slot", [this](wp::Scene& scene) {
            slot = variant().build(scene, server.url("/catalogue.json"));
        });
        engine.load_scene("Slot");
        engine.run_frame(kFrame);
    }
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
            engine.run_frame(kFrame);
        }
        return true;
    }
    // The title of the entry in view (the slot's last child), or "" for none.
    std::string Shown() const {
        const auto& children = slot.object->children();
        if (children.empty()) return "";
        const auto* text = children.back()->get_component<wp::TextWidget>();
        return text != nullptr ? text->text() : "";
    }
    // Runs `seconds` of frames and returns the title each new entry showed, in order.
    std::vector<std::string> Rotate(double seconds) {
        std::vector<std::string> shown;
        int seen = slot.list->ItemCount();
        for (double t = 0; t < seconds; t += kFrame) {
            engine.run_frame(kFrame);
            if (slot.list->ItemCount() != seen) {
                seen = slot.list->ItemCount();
                shown.push_back(Shown());
            }
        }
        return shown;
    }

    TempFolder data;
    wp::LogCapture log;
    LocalHttpServer server;
    wp::Engine engine{7};
    Slot slot;
};

INSTANTIATE_TEST_SUITE_P(Placements, SingleSlotTest, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SingleSlotTest, RotatesAmongTheEntriesWhoseIconsAreCached) {
    Cache(Descriptor(server, 1, 5));
    CacheIcons({0, 2, 3});
    CacheOtherDescriptor();
    Open(false);
    EXPECT_EQ(slot.handler->CPDownloadedCopy, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Shown(), "Built-in");

    const std::vector<std::string> shown = Rotate(60);
    // One entry a frame after enabling, then one every 3 to 9 s.
    EXPECT_GE(shown.size(), 60u / 9);
    EXPECT_LE(shown.size(), 1 + 60u / 3);
    for (const std::string& title : shown)
        EXPECT_TRUE(title == "App 0" || title == "App 2" || title == "App 3") << title;
    EXPECT_LE(slot.object->children().size(), 2u);  // the one shown, the one going
    // Offline, nothing was asked for.
    EXPECT_EQ(server.requests("/catalogue.json"), 0);
    EXPECT_EQ(server.requests("/icon1.png") + server.requests("/icon4.png"), 0);

    // A press opens the entry's store page.
    wp::clear_opened_urls();
    slot.object->children().back()->get_component<wp::ButtonWidget>()->click();
    ASSERT_EQ(wp::opened_urls().size(), 1u);
    EXPECT_EQ(wp::opened_urls()[0].rfind("market://details?id=com.otherpaw.app", 0), 0u);
}

TEST_P(SingleSlotTest, NoRotationWithoutTheOtherPlacementsDescriptor) {
    Cache(Descriptor(server, 1, 2));
    CacheIcons({0, 1});
    Open(false);
    EXPECT_TRUE(Rotate(20).empty());
    EXPECT_EQ(Shown(), "Built-in");
}

// Every download with a network replaces the cache whatever its version; one that does not
// read changes nothing cached.
TEST_P(SingleSlotTest, DownloadReplacesTheCacheOnlyWhenItReads) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool replaces;
        std::vector<std::string> errorLines;  // "{0}" stands for the variant's parse-error line
    };
    const std::string unreadable = "MoreAppsPage: Error parsing downloaded descriptor file";
    const Case cases[] = {
        {"older version", 200, Descriptor(server, 1, 3), true, {}},
        {"invalid JSON", 200, "{\"Version\":", false, {"{0}", unreadable}},
        {"wrong types", 200, R"({"Version":1,"AppsList-Android":{}})", false, {"{0}", unreadable}},
        {"empty body", 200, "", false, {"WWW is Null"}},
        {"HTTP error", 500, "oops", false, {"MoreAppsPageRectangle: WWW error: HTTP 500"}},
    };
    const std::string cached = Descriptor(server, 9, 2);
    ServeIcons(3);
    bool opened = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cache(cached);
        server.serve("/catalogue.json", {.status = c.status, .body = c.body});
        log.clear();
        // A fresh handler each time: its first run is what downloads.
        if (!opened) {
            Open(true);
            opened = true;
        } else {
            engine.load_scene("Slot");
            engine.run_frame(kFrame);
        }
        ASSERT_TRUE(RunUntil(
            [&] { return log.contains("Updating More Apps Page") || log.error_count() > 0; }));
        for (int i = 0; i < 10; ++i) engine.run_frame(kFrame);
        EXPECT_TRUE(log.contains("URL =    " + server.url("/catalogue.json")));
        if (c.replaces) {
            EXPECT_EQ(ReadFile(DescriptorPath(variant().files)), c.body);
            EXPECT_EQ(slot.handler->_currentDesc->Version, 1);
            EXPECT_TRUE(log.contains("MoreAppsPageRectangle: Descriptor downloaded"));
        } else {
            EXPECT_EQ(ReadFile(DescriptorPath(variant().files)), cached);
            EXPECT_EQ(slot.handler->_currentDesc->Version, 9);
            for (std::string line : c.errorLines) {
                if (line == "{0}") line = variant().parseErrorLine;
                EXPECT_TRUE(log.contains_error(line)) << line;
            }
        }
    }
}

TEST_P(SingleSlotTest, DownloadFetchesMissingIconsItDraws) {
    server.serve("/catalogue.json", {.body = Descriptor(server, 1, 3)});
    ServeIcons(3);
    Open(true);
    // The page update fetches the icons it draws one after another.
    const auto settled = [&] {
        return log.count("Download Success") > 0 &&
               log.count("Download Success") == log.count("Downloading");
    };
    ASSERT_TRUE(RunUntil(settled));
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(2ms);
        engine.run_frame(kFrame);
    }
    ASSERT_TRUE(settled());
    // Each index the page update drew once is fetched once, written and noted once.
    std::set<int> noted(slot.handler->CPDownloadedCopy.begin(),
                        slot.handler->CPDownloadedCopy.end());
    EXPECT_EQ(noted.size(), slot.handler->CPDownloadedCopy.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(noted.count(i) == 1, std::filesystem::exists(IconPath(variant().files, i))) << i;
        EXPECT_LE(server.requests("/icon" + std::to_string(i) + ".png"), 1) << i;
    }
    EXPECT_EQ(log.count("Download Success"), static_cast<int>(noted.size()));
}

TEST_P(SingleSlotTest, RemoteSwitchTakesOnlyItsSlotAwayAtTheFirstPass) {
    Cache(Descriptor(server, 1, 1));
    CacheIcons({0});
    CacheOtherDescriptor();
    bool own = true;  // whether this placement's switch is set, or only the other one's
    engine.add_scene("Switched", [&](wp::Scene& scene) {
        slot = variant().build(scene, server.url("/catalogue.json"));
        wp::GameObject* config = scene.create_object("RemoteConfig");
        config->set_active(false);  // holds the switches; fetches nothing
        auto* rc = config->add_component<RemoteConfig_Script>();
        rc->disableNativeCP = rc->disableLandscapeCP = !own;
        rc->*variant().switchOff = own;
        RemoteConfig_Script::Instance = rc;
    });
    wp::set_network_reachability(wp::NetworkReachability::NotReachable);
    for (const bool switched : {true, false}) {
        SCOPED_TRACE(switched ? "own switch set" : "the other placement's switch set");
        own = switched;
        engine.load_scene("Switched");
        engine.run_frame(kFrame);
        EXPECT_EQ(slot.object->active_self(), !own);
        if (!own) {
            EXPECT_FALSE(Rotate(10).empty());
        }
    }
}

TEST_P(SingleSlotTest, TheRunningAppIsNeverShown) {
    Cache(Descriptor(server, 1, 2, /*ownAt=*/1));
    CacheIcons({0, 1});
    CacheOtherDescriptor();
    Open(false);
    const std::vector<std::string> shown = Rotate(90);
    ASSERT_FALSE(shown.empty());
    for (const std::string& title : shown) EXPECT_EQ(title, "App 0");
    // The own entry was drawn too (p = 1/2 per pass over some ten passes), and skipped.
    const bool native = variant().files.descriptorFile == UtilsNativeAds::Files.descriptorFile;
    EXPECT_EQ(log.contains("SamePackageName"), native);
    EXPECT_EQ(log.contains(std::string(DeploymentSettings::AppPackageId)), false);
}

// Icons belong to their entries: a download that drops entries or puts another app at an
// index takes those icons (and their places among the cached ones) away, and no refresh
// reads past the new descriptor.
TEST_P(SingleSlotTest, ADownloadForgetsTheIconsOfEntriesThatChangedOrWent) {
    Cache(Descriptor(server, 1, 5));
    CacheIcons({0, 1, 2, 3, 4});
    CacheOtherDescriptor();
    std::string next = Descriptor(server, 2, 2);
    const auto swap = [&next](const std::string& from, const std::string& to) {
        next.replace(next.find(from), from.size(), to);
    };
    swap("com.otherpaw.app1", "com.otherpaw.yellow");
    swap("App 1", "Yellow");
    swap("/icon1.png", "/yellow.png");  // not served: it stays missing
    server.serve("/catalogue.json", {.body = next});
    ServeIcons(1);
    Open(true);
    ASSERT_EQ(slot.handler->CPDownloadedCopy, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_TRUE(RunUntil([&] { return slot.handler->_currentDesc->AppsCount == 2; }));
    EXPECT_EQ(slot.handler->CPDownloadedCopy, (std::vector<int>{0}));
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(std::filesystem::exists(IconPath(variant().files, i))) << i;
    const std::vector<std::string> shown = Rotate(60);
    ASSERT_FALSE(shown.empty());
    for (const std::string& title : shown) EXPECT_EQ(title, "App 0");
}

}  // namespace
