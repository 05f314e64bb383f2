#include "autoplay/Autoplay.h"

#include <cstdio>
#include <utility>

#include "autoplay/AutoplayEyes.h"
#include "core/PlayerDataController.h"
#include "gameplay/PlayerManager.h"
#include "menu/PlayerSelection.h"
#include "missions/GameLevelCallHandler.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "scenes/LevelData.h"

namespace {

// A person takes a moment to look before each press. [Units: s of real time]
constexpr double kLook = 0.4;
// A cut scene is watched this long, then skipped. [Units: s of real time]
constexpr double kWatchCutScene = 6.0;
// Health share below which the in-play health video is worth it.
constexpr float kHealthOffer = 0.3f;
// Nothing to press for this long outside a level, or presses that lead to no level for
// the longer time: the bot is lost. [Units: s of the engine's real time]
constexpr double kLost = 180.0;
constexpr double kNoLevel = 600.0;

// Pop-ups of the menu that the bot closes when they are up, in this order (a reward to
// collect comes before its pop-up's close button).
constexpr const char* kMenuDismiss[] = {
    "ExitNoButton",        "PrivacyCloseButton", "RateLater",           "OutOfCashOk",
    "MoreAppsCloseButton", "WatchVideoClose",    "FreeCoinCloseButton", "DailyRewardClose"};

}  // namespace

std::string AutoplayLevelResult::json() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "{\"level\": %d, \"won\": %s, \"game_time\": %.1f, \"deaths\": %d, "
                  "\"attempts\": %d, \"coins\": %d, \"coins_won\": %d}",
                  level, won ? "true" : "false", game_time, deaths, attempts, coins, coins_won);
    return line;
}

Autoplay::Autoplay(AutoplayOptions options, std::function<void(const AutoplayLevelResult&)> report,
                   std::function<void(const std::string&)> note)
    : options_(options), report_(std::move(report)), note_(std::move(note)) {}

void Autoplay::note(const std::string& text) const {
    if (note_) note_(text);
}

void Autoplay::before_step(wp::Engine& engine, wp::PlayerInput& input, const wp::UiScreen& screen) {
    hands_.begin(input, engine, screen);
    ++frame_;
    real_time_ = engine.real_time();
    game_time_ = engine.game_time();
    if (idle_since_ < 0) idle_since_ = in_level_at_ = real_time_;
    if (finished_) {  // the engine was asked to quit at the end of the frame that finished
        hands_.stand();
        return;
    }
    const AutoplayEyes eyes(engine, screen);
    if (AutoplayEyes::loading() || AutoplayEyes::full_screen_ad_up()) {
        hands_.stand();
        idle_since_ = real_time_;
        return;
    }
    const bool in_play = eyes.scene() == "GamePlay";
    if (in_play) {
        play(engine, eyes);
    } else {
        hands_.stand();
        if (eyes.scene() == "MainMenu") menu(eyes);
    }
    // Outside a level the bot is bounded from its first frame on, in the play scene too: a
    // level that does not build leaves a play scene with nothing in it to play.
    if (!in_play || !level_) {
        auto seconds = [](double s) { return std::to_string(static_cast<int>(s)) + " s"; };
        std::string lost;
        if (real_time_ - idle_since_ > kLost)
            lost = "nothing to press for " + seconds(kLost);
        else if (real_time_ - in_level_at_ > kNoLevel)
            lost = "no level reached for " + seconds(kNoLevel);
        if (!lost.empty()) {
            note(lost + " in the scene " + eyes.scene() + "; stopping");
            all_won_ = false;
            finished_ = true;
        }
    }
    if (finished_) engine.quit();
}

bool Autoplay::looked_at(const std::string& name) {
    auto [it, fresh] = seen_.try_emplace(name, Sighting{real_time_, frame_});
    // Out of sight for a frame or more: it is seen afresh.
    if (!fresh && it->second.last_frame + 1 < frame_) it->second.since = real_time_;
    it->second.last_frame = frame_;
    return real_time_ - it->second.since >= kLook && real_time_ >= next_press_;
}

bool Autoplay::press(const AutoplayEyes& eyes, std::string_view name) {
    return click_when_looked(eyes.press_point(name), std::string(name));
}

bool Autoplay::press_like(const AutoplayEyes& eyes, std::string_view prefix,
                          std::string_view suffix) {
    std::string name;
    const std::optional<glm::vec2> at = eyes.press_point_like(prefix, suffix, &name);
    return click_when_looked(at, name);
}

bool Autoplay::click_when_looked(std::optional<glm::vec2> at, const std::string& name) {
    if (!at || !looked_at(name)) return false;
    hands_.click(*at);
    next_press_ = real_time_ + kLook;
    idle_since_ = real_time_;
    return true;
}

int Autoplay::gold() const {
    return PlayerDataController::Instance.alive()
               ? PlayerDataController::Instance->playerData.PlayerGold
               : 0;
}

int Autoplay::target_level() const {
    return options_.level > 0 ? options_.level : last_won_ + 1;
}

// The main menu ------------------------------------------------------------------------

void Autoplay::menu(const AutoplayEyes& eyes) {
    if (press_like(eyes, "Day", "Collect")) return;  // the daily reward, when it is due
    if (!took_free_coins_ && press(eyes, "FreeCoinWatchButton")) {
        took_free_coins_ = true;
        return;
    }
    for (const char* name : kMenuDismiss)
        if (press(eyes, name)) return;
    if (eyes.shown("CharacterSelection") != nullptr) {
        character_selection(eyes);
        return;
    }
    browsed_ = 0;
    bought_ = false;
    if (eyes.shown("LevelSelection") != nullptr) {
        level_map(eyes);
        return;
    }
    map_choice_ = 0;
    press(eyes, "PlayButton");
}

// Goes round the characters once: the first locked one it can afford is bought and taken;
// else, back where it started, the equipped one is taken.
void Autoplay::character_selection(const AutoplayEyes& eyes) {
    if (bought_) {
        press(eyes, "SelectButton");
        return;
    }
    const int count =
        PlayerSelection::Instance.alive() ? PlayerSelection::Instance->maxPlayers + 1 : 1;
    if (eyes.press_point("BuyButton")) {
        const std::optional<int> price = eyes.number_in("BuyPrice");
        const std::optional<int> coins = eyes.number_in("CoinText");
        if (price && coins && *price <= *coins && press(eyes, "BuyButton")) {
            note("bought a character for " + std::to_string(*price) + " coins");
            bought_ = true;
            return;
        }
    }
    if (browsed_ < count) {
        if (press(eyes, "NextButton")) ++browsed_;
        return;
    }
    press(eyes, "SelectButton");
}

void Autoplay::level_map(const AutoplayEyes& eyes) {
    const int wanted = target_level();
    if (map_choice_ > 0) {
        press(eyes, "LevelPlayButton");
        return;
    }
    // The wanted level, or while it is still locked the furthest open one before it.
    for (int level = wanted; level >= 1; --level) {
        if (!eyes.press_point("LevelButton" + std::to_string(level))) continue;
        if (press(eyes, "LevelButton" + std::to_string(level))) map_choice_ = level;
        return;
    }
}

// A level -------------------------------------------------------------------------------

void Autoplay::track_level() {
    const GameLevelCallHandler* handler =
        GameLevelCallHandler::instance.alive() ? GameLevelCallHandler::instance.get() : nullptr;
    if (handler == nullptr) return;
    if (handler != level_scene_) {
        level_scene_ = handler;
        const int number = handler->selectedLevel + 1;
        if (level_ && level_->level == number) {
            ++level_->attempts;  // a retry
        } else {
            level_ = AutoplayLevelResult{};
            level_->level = number;
            level_->attempts = 1;
            level_started_ = game_time_;
            level_started_real_ = real_time_;
            gold_at_start_ = gold();
            took_revive_ = took_continue_ = took_double_ = took_health_ = false;
        }
        hunter_.reset();
        cut_scene_seen_ = -1;
        was_dead_ = false;
    }
    const wp::GameObject* character =
        PlayerManager::Instance.alive() ? PlayerManager::Instance->CurrentPlayer.get() : nullptr;
    const auto* controller =
        character != nullptr ? character->get_component<wp::CharacterController>() : nullptr;
    const bool dead = controller != nullptr && controller->is_dead();
    if (level_ && dead && !was_dead_) ++level_->deaths;
    was_dead_ = dead;
}

void Autoplay::finish_level(bool won) {
    if (!level_) return;
    AutoplayLevelResult result = *level_;
    result.won = won;
    result.game_time = game_time_ - level_started_;
    result.coins = gold();
    result.coins_won = result.coins - gold_at_start_;
    level_.reset();
    if (report_) report_(result);
    if (!won) {
        all_won_ = false;
        finished_ = true;
        return;
    }
    last_won_ = result.level;
    const int last =
        options_.level > 0 ? options_.level : static_cast<int>(LevelLoader::ShippedLevelCount());
    if (result.level >= last) finished_ = true;
}

void Autoplay::play(wp::Engine& engine, const AutoplayEyes& eyes) {
    track_level();
    if (!level_) {
        hands_.stand();
        return;
    }
    idle_since_ = in_level_at_ = real_time_;
    // Game time stands still under panels and ads; a level that never moves on is bounded
    // by real time as well.
    if (game_time_ - level_started_ > options_.level_limit ||
        real_time_ - level_started_real_ > 2 * options_.level_limit) {
        note("level " + std::to_string(level_->level) + " not won within " +
             std::to_string(static_cast<int>(options_.level_limit)) + " s of game time; giving up");
        finish_level(false);
        return;
    }
    if (play_panels(eyes)) {
        hands_.stand();
        return;
    }
    if (tutorial(engine, eyes)) return;
    const float health = eyes.fill_of("HealthBar").value_or(1.0f);
    if (!took_health_ && health < kHealthOffer && press(eyes, "HealthButton")) {
        took_health_ = true;
        return;
    }
    hunter_.frame(engine, eyes, hands_, game_time_);
}

bool Autoplay::play_panels(const AutoplayEyes& eyes) {
    if (eyes.shown("WinPanel") != nullptr) {
        if (!took_double_ && press(eyes, "DoubleRewardButton")) {
            took_double_ = true;
            return true;
        }
        // The double reward's video shows first; Next is pressed once it is over.
        if (press(eyes, "WinNextButton")) finish_level(true);
        return true;
    }
    if (eyes.press_point("SkipButton")) {
        if (cut_scene_seen_ < 0) cut_scene_seen_ = real_time_;
        if (real_time_ - cut_scene_seen_ >= kWatchCutScene) press(eyes, "SkipButton");
        return true;
    }
    if (eyes.press_point("ReviveWatchButton")) {
        if (!took_revive_ && press(eyes, "ReviveWatchButton"))
            took_revive_ = true;
        else if (took_revive_)
            press(eyes, "ReviveNoButton");
        return true;
    }
    if (eyes.press_point("ContinueWatchButton")) {
        if (!took_continue_ && press(eyes, "ContinueWatchButton"))
            took_continue_ = true;
        else if (took_continue_)
            press(eyes, "ContinueNoButton");
        return true;
    }
    for (const char* name : {"FailRetryButton", "QuestYesButton", "ResumeButton"})
        if (eyes.press_point(name)) {
            press(eyes, name);
            return true;
        }
    // The in-play ad dialog: Continue once (it then loads its ad), then its close button.
    if (eyes.press_point("AdDialogClose")) {
        press(eyes, "AdDialogClose");
        return true;
    }
    if (eyes.press_point("AdDialogContinue")) {
        if (eyes.shown("AdsLoadingPanel") == nullptr) press(eyes, "AdDialogContinue");
        return true;
    }
    // Mission texts are read and closed; play goes on meanwhile.
    press(eyes, "ObjectiveCloseButton");
    return false;
}
