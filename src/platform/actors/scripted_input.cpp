/*
 * Turns a text script of timed commands into input steps and plays them into the
 * CharacterController on the same object. Parsing and playing are separate: parse() returns its
 * list to the caller, while update() reads the steps member. Step times count in game seconds from
 * the moment on_enable() ran, so enabling again replays from the start. Both halves rely on steps
 * being in time order; parse() refuses a script that goes back in time.
 */
#include "platform/actors/scripted_input.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"

namespace wp {

namespace {

// The words are views into `line`, so they are valid only while the script text they were cut from
// is alive.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t begin = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave `i` equal to `begin`, so they add no empty word.
        if (i > begin) words.push_back(line.substr(begin, i - begin));
    }
    return words;
}

// A finite number spelled out completely by `word`.
bool read_number(std::string_view word, double& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The end check refuses a number with something stuck to it, such as "1.5s"; from_chars also
    // accepts "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

std::vector<ScriptedInput::Step> ScriptedInput::parse(std::string_view text, std::string* error) {
    std::vector<Step> steps;
    // With "0 move 0 1 sprint", "2 look 90" and "4 move 1 0", the last step still turns at 90
    // degrees per second but no longer sprints, as each move sets sprint anew.
    CharacterInput held;  // each command changes only its part of the input
    std::string problem;
    int line_number = 0;

    while (!text.empty() && problem.empty()) {
        // Blank and comment lines count too, so the number in a message matches the script.
        ++line_number;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);

        const std::vector<std::string_view> words = split_words(line);
        if (words.empty()) continue;
        // Only records the problem; each caller must `continue`, and the loop condition then ends
        // the parse at this first error.
        auto fail = [&](const std::string& what) {
            problem = "line " + std::to_string(line_number) + ": " + what;
        };

        Step step;
        if (!read_number(words[0], step.at_seconds) || step.at_seconds < 0) {
            // Built by appending: GCC 12 at -O3 warns falsely (restrict) on "'" + string.
            std::string what(1, '\'');
            what.append(words[0]).append("' is not a time in seconds");
            fail(what);
            continue;
        }
        // Equal times pass; the later of two such steps wins in update().
        if (!steps.empty() && step.at_seconds < steps.back().at_seconds) {
            fail("time " + std::string(words[0]) + " comes before the previous step's");
            continue;
        }
        if (words.size() < 2) {
            fail("a command (move, look or stop) is missing");
            continue;
        }

        const std::string_view command = words[1];
        if (command == "move") {
            double x = 0, y = 0;
            const bool sprint = words.size() == 5 && words[4] == "sprint";
            if (words.size() < 4 || (words.size() > 4 && !sprint)) {
                fail("move takes <x> <y> [sprint]");
                continue;
            }
            if (!read_number(words[2], x) || !read_number(words[3], y)) {
                fail("move takes two numbers");
                continue;
            }
            held.move = glm::vec2(static_cast<float>(x), static_cast<float>(y));
            held.sprint = sprint;
        } else if (command == "look") {
            double rate = 0;
            if (words.size() != 3 || !read_number(words[2], rate)) {
                fail("look takes one number of degrees per second");
                continue;
            }
            held.look_yaw = static_cast<float>(rate);
        } else if (command == "stop") {
            if (words.size() != 2) {
                fail("stop takes nothing after it");
                continue;
            }
            held = CharacterInput{};
        } else {
            fail("unknown command '" + std::string(command) + "'");
            continue;
        }
        step.input = held;
        steps.push_back(step);
    }

    if (!problem.empty()) {
        // A script with one bad line yields no steps at all, rather than the part before the
        // error.
        steps.clear();
        if (error != nullptr)
            *error = problem;
        else
            log_error("scripted input: " + problem);
    } else if (error != nullptr) {
        // A string reused from an earlier failed parse must not still read as an error.
        error->clear();
    }
    return steps;
}

void ScriptedInput::on_enable() {
    started_at_ = Engine::current().game_time();
    current_ = -1;
}

void ScriptedInput::update() {
    auto* controller = get_component<CharacterController>();
    if (controller == nullptr) {
        if (!missing_controller_logged_) {
            log_error("ScriptedInput on " + name() + ": no CharacterController on the object");
            missing_controller_logged_ = true;
        }
        return;
    }
    const double elapsed = Engine::current().game_time() - started_at_;
    // Steps are few and in order: the one in force is the last whose time has come.
    int in_force = -1;
    // With steps at 0, 2 and 5 and 3 seconds elapsed, this stops at 5 and leaves index 1.
    for (size_t i = 0; i < steps.size() && steps[i].at_seconds <= elapsed; ++i)
        in_force = static_cast<int>(i);
    current_ = in_force;
    // Set every frame, so it replaces input from elsewhere; before the first step the character
    // gets a neutral input.
    controller->set_input(in_force >= 0 ? steps[static_cast<size_t>(in_force)].input
                                        : CharacterInput{});
}

}  // namespace wp
