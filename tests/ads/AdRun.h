// A headless run of the ad facade with the two simulated ad services: the start-up scene's
// survivors (the facade and the direct network manager) in build index 0, an empty menu scene
// at 1 and an empty play scene at 2. Every debug line is stamped with the game time of the
// frame that wrote it, so tests can measure the facade's schedules.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdmobManager.h"
#include "ads/AdsIDS.h"
#include "ads/MaxAdManager.h"
#include "platform/engine/engine.h"
#include "platform/services/ad_behaviour.h"
#include "platform/services/ad_service.h"
#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "scenes/GameScenes.h"
#include "support/TempFolder.h"

class AdRun : public ::testing::Test {
protected:
    // A coarser step than the game's frame: the ad timings run to seconds.
    static constexpr double kAdFrame = 1.0 / 30.0;
    // Two frames: a notification reaches the game a frame after it happens.
    static constexpr double kSlack = 2 * kAdFrame + 1e-9;

    using Settings = std::function<void(MaxAdManager&)>;

    struct Stamped {
        double time;  // game time at the end of the frame that wrote it [Units: s]
        std::string text;
    };

    void SetUp() override { wp::set_persistent_data_path(folder.path()); }
    void TearDown() override {
        engine.reset();
        wp::set_ads_file("");
        wp::set_persistent_data_path({});
    }

    // Starts a fresh run in the start-up scene. `ads_json` is the services' behaviour file
    // (empty: the defaults); `settings` changes the facade's settings after its first frame,
    // before its ads load.
    void Start(const std::string& ads_json = {}, const Settings& settings = {}) {
        engine.reset();
        log.clear();
        lines.clear();
        stamped_ = 0;
        if (ads_json.empty()) {
            wp::set_ads_file("");
        } else {
            std::ofstream(folder.file("ads.json"), std::ios::trunc) << ads_json;
            wp::set_ads_file(folder.file("ads.json"));
        }
        engine = std::make_unique<wp::Engine>(3);
        engine->add_scene("StartUp", GameScenes::CreateStartUpSurvivors);
        engine->add_scene("MainMenu", [](wp::Scene&) {});
        engine->add_scene("GamePlay", [](wp::Scene&) {});
        engine->load_scene("StartUp");
        Frames(1);
        ASSERT_TRUE(MaxAdManager::Instance.alive());
        if (settings) settings(Facade());
    }

    // Runs `n` frames (real time goes on even while a full-screen ad pauses the game).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->run_frame(kAdFrame);
            Stamp();
        }
    }
    // Stamps the lines written since the last frame (by a call of the test) with the time now.
    void Stamp() {
        stamped_ = std::min(stamped_, log.lines().size());  // the capture may have been cleared
        for (; stamped_ < log.lines().size(); ++stamped_)
            lines.push_back({engine->game_time(), log.lines()[stamped_].text});
    }
    // Runs frames for `seconds` of real time.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kAdFrame))); }
    // Runs until every format of the start-up schedule has loaded.
    void Warm() { Run(15.0); }

    void Go(const char* scene) {
        engine->load_scene(scene);
        Frames(1);
    }
    // The app goes to the background and comes back, as a phone's home button does.
    void Resume() {
        engine->set_application_paused(true);
        Frames(1);
        engine->set_application_paused(false);
        Frames(1);
    }

    MaxAdManager& Facade() { return *MaxAdManager::Instance; }
    AdmobManager& Admob() { return *Facade().admobManager; }

    // Game times of the lines with exactly this text.
    std::vector<double> Times(const std::string& text) {
        Stamp();
        std::vector<double> out;
        for (const Stamped& s : lines)
            if (s.text == text) out.push_back(s.time);
        return out;
    }
    int Count(const std::string& text) { return static_cast<int>(Times(text).size()); }
    int CountStarting(const std::string& prefix) {
        Stamp();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Stamped& s) {
            return s.text.starts_with(prefix);
        }));
    }

    // Units on screen now, of both services, sorted.
    static std::vector<std::string> OnScreen() {
        std::vector<std::string> out;
        for (const wp::AdService* service : Services())
            for (const wp::ShowingAd& ad : service->showing()) out.push_back(ad.info.ad_unit_id);
        std::sort(out.begin(), out.end());
        return out;
    }
    // The full-screen ad on screen, "" when none.
    static std::string FullScreen() {
        for (const wp::AdService* service : Services())
            for (const wp::ShowingAd& ad : service->showing())
                if (ad.place == wp::ScreenPlace::FullScreen) return ad.info.ad_unit_id;
        return "";
    }
    // Banners and medium rectangles on screen, sorted.
    static std::vector<std::string> Banners() {
        std::vector<std::string> out;
        for (const wp::AdService* service : Services())
            for (const wp::ShowingAd& ad : service->showing())
                if (ad.place != wp::ScreenPlace::FullScreen) out.push_back(ad.info.ad_unit_id);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<const wp::AdService*> Services() {
        return {&wp::MediationService::current(), &wp::DirectAdNetwork::current()};
    }

    // Every line of a journal after flushing both, parsed with its keys in file order.
    std::vector<nlohmann::ordered_json> Journal(const char* file_name) {
        wp::AnalyticsService::current().flush();
        wp::AttributionService::current().flush();
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(folder.file(file_name));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }

    TempFolder folder;
    wp::LogCapture log;
    std::vector<Stamped> lines;
    std::unique_ptr<wp::Engine> engine;

private:
    size_t stamped_ = 0;  // lines of the capture already stamped
};
