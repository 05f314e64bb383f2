// The autoplay bot: plays Wildpaw as a person would, from the start-up scene on, through
// the same input, buttons and panels a person uses. It gets through the menus (pop-ups
// dismissed, the daily reward collected), picks a character (buying the first one it can
// afford on the way), chooses the level on the level map, completes the tutorial on a first
// play, watches a cut scene for a moment and then skips it, and plays each level with
// AutoplayHunter. Offers: it takes the first revive and continue video of a level and the
// win panel's double reward, and declines the rest; a failed level is retried. A won
// level is left by the win panel's Next, so the levels come one after another.
//
// The bot looks at what a player sees (AutoplayEyes: the screen's buttons, texts and bars;
// AutoplaySight: the level on screen and on the minimap) and acts only through the player's
// input (AutoplayHands), before each game frame: call before_step() from the front end's
// before-step hook. It waits a moment before each press, as a person takes to look, and
// never presses through a full-screen ad.
//
// Each level played writes one line through `report`:
//   {"level": 1, "won": true, "game_time": 212.4, "deaths": 0, "attempts": 1,
//    "coins": 1300, "coins_won": 200}
// game_time counts the level's game seconds (from its scene opening to the win panel's
// Next, retries included); coins is the balance after the level, coins_won what it added.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "autoplay/AutoplayHands.h"
#include "autoplay/AutoplayHunter.h"

namespace wp {
class Engine;
class PlayerInput;
class UiScreen;
}  // namespace wp
class AutoplayEyes;

struct AutoplayOptions {
    // The level to win (1-based); the levels before it are won first where it is still
    // locked. 0: every shipped level, from the first.
    int level = 0;
    // Game time a level may take before the bot gives up on it. [Units: s]
    double level_limit = 15 * 60;
};

struct AutoplayLevelResult {
    int level = 0;
    bool won = false;
    double game_time = 0;  // [Units: s]
    int deaths = 0;
    int attempts = 0;
    int coins = 0;
    int coins_won = 0;

    std::string json() const;
};

class Autoplay {
public:
    // `report` gets each level's result; `note` what the bot has to say about its own play
    // (a purchase, giving up). Neither goes into the game's debug log, which must read the
    // same when the run's input is replayed without the bot.
    Autoplay(AutoplayOptions options, std::function<void(const AutoplayLevelResult&)> report,
             std::function<void(const std::string&)> note = {});

    // Looks and acts before one game frame.
    void before_step(wp::Engine& engine, wp::PlayerInput& input, const wp::UiScreen& screen);
    // Every level it set out to win is played (won, or given up); the engine was asked to
    // quit.
    bool finished() const { return finished_; }
    // Every level played was won in the end.
    bool all_won() const { return all_won_; }

private:
    // Notes that the button `name` can be pressed now; true once it has been in sight for a
    // moment (a person's look) and the last press is a moment ago.
    bool looked_at(const std::string& name);
    // A press on the button, if a player could press it now and the bot has looked long
    // enough; true when pressed.
    bool press(const AutoplayEyes& eyes, std::string_view name);
    bool press_like(const AutoplayEyes& eyes, std::string_view prefix, std::string_view suffix);
    // Clicks at `at` (a pressable button's point, if any) once `name` has been looked at.
    bool click_when_looked(std::optional<glm::vec2> at, const std::string& name);
    void menu(const AutoplayEyes& eyes);
    void character_selection(const AutoplayEyes& eyes);
    void level_map(const AutoplayEyes& eyes);
    void play(wp::Engine& engine, const AutoplayEyes& eyes);
    // The panels of play that stop it; true when one was up.
    bool play_panels(const AutoplayEyes& eyes);
    // The first play's tutorial: each lesson done as its text asks (AutoplayTutorial.cpp).
    bool tutorial(const wp::Engine& engine, const AutoplayEyes& eyes);
    // Notes a new opening of the play scene (a new level or a retry) and deaths.
    void track_level();
    void finish_level(bool won);
    int gold() const;
    void note(const std::string& text) const;
    int target_level() const;

    AutoplayOptions options_;
    std::function<void(const AutoplayLevelResult&)> report_;
    std::function<void(const std::string&)> note_;
    AutoplayHands hands_;
    AutoplayHunter hunter_;
    struct Sighting {
        double since = 0;  // real time it came into sight
        long last_frame = 0;  // the frame it was last seen pressable
    };
    std::map<std::string, Sighting, std::less<>> seen_;
    long frame_ = 0;
    double real_time_ = 0;
    double game_time_ = 0;
    double next_press_ = 0;  // real time before which no press is made
    double idle_since_ = -1;  // real time of the last press (or of play)
    double in_level_at_ = -1;  // real time the bot was last in a level
    bool finished_ = false;
    bool all_won_ = true;

    // The level being played.
    std::optional<AutoplayLevelResult> level_;
    const void* level_scene_ = nullptr;  // the play scene's handler, to tell a new opening
    double level_started_ = 0;  // game time
    double level_started_real_ = 0;
    int gold_at_start_ = 0;
    bool was_dead_ = false;
    bool took_revive_ = false;
    bool took_continue_ = false;
    bool took_double_ = false;
    bool took_health_ = false;
    double cut_scene_seen_ = -1;  // real time the skip button was first seen
    int last_won_ = 0;  // the last level won (1-based)
    bool took_free_coins_ = false;
    int map_choice_ = 0;  // the level pressed on the map (1-based), 0 before

    // Character selection: Next presses since the screen opened, and whether it is done.
    int browsed_ = 0;
    bool bought_ = false;
};
