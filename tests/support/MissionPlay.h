// Missions played as a player plays them, in the real play scene, headless with a fixed
// seed: every press is a click on a shown button, as a player's tap; the character moves by
// its stick. `Mission` opens the scene and notes what it logs and shows; `Fight` adds a
// player who runs at the nearest living wave enemy and bites and claws it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/ui/button_widget.h"
#include "platform/ui/ui_screen.h"
#include "support/PlayScene.h"
#include "support/ShownButton.h"

inline float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Texts in the order they appeared, each with the game time it first stood.
using Timeline = std::vector<std::pair<double, std::string>>;

inline double FirstAt(const Timeline& timeline, std::string_view text) {
    for (const auto& [t, line] : timeline)
        if (line == text) return t;
    return -1;
}

class Mission : public PlayScene {
protected:
    Mission() { hold_waves_back = false; }

    // Opens the scene (again, after an earlier opening: the store keeps what that one
    // stored) and notes what its first frame logged.
    void Start(uint64_t seed = 5) {
        run.reset();
        lines.clear();
        messages.clear();
        statuses.clear();
        Open("GamePlay", seed);
        Note();
    }
    // One frame, noting what it logged and changed on the wave texts.
    void Step() {
        Frames(1);
        Note();
    }
    // Game time stands still under a panel that stops play: the frame count bounds the run.
    void RunFor(double seconds) {
        const double end = now() + seconds;
        for (int frames = static_cast<int>(seconds * 60) + 60; now() < end && frames > 0; --frames)
            Step();
    }
    // Runs frames until `done` holds, at most `limit` seconds; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        const double end = now() + limit;
        for (int frames = static_cast<int>(limit * 60) + 60; !done() && now() < end && frames > 0;
             --frames)
            Step();
        return done();
    }
    // Game time of the first log line of this text in this opening, or -1.
    double At(std::string_view line) const { return FirstAt(lines, line); }
    int Count(std::string_view line) const {
        int n = 0;
        for (const auto& entry : lines) n += entry.second == line ? 1 : 0;
        return n;
    }

    wp::GameObject* Find(const char* name) { return engine().active_scene()->find_object(name); }
    bool Shown(const char* name) { return Find(name)->active_in_hierarchy(); }
    wp::ButtonWidget* ShownButton(std::string_view name) {
        return testing_support::ShownButton(engine(), name);
    }
    // A tap on the shown button; false when there is none to tap or it is locked.
    bool Press(std::string_view name) {
        const bool pressed = testing_support::ClickShown(engine(), name);
        Note();
        return pressed;
    }

    // Turns the camera towards `at` and pushes the stick there, stopping `stop` metres
    // short; returns the distance over the ground.
    float Approach(glm::vec3 at, float stop) {
        const glm::vec3 from = player().transform().position();
        controller().set_camera_yaw(glm::degrees(std::atan2(at.x - from.x, at.z - from.z)));
        const float d = GroundDistance(at, from);
        // Close in, the stick barely pushed keeps the character turning to face `at`.
        controller().set_input({{0, d > stop ? 1.0f : 0.05f}, false, 0});
        return d;
    }

    Timeline lines, messages, statuses;

private:
    void Note() {
        for (; seen < log.lines().size(); ++seen) lines.emplace_back(now(), log.lines()[seen].text);
        if (!GameplayManger::Instance.alive()) return;
        for (auto [list, text] : {std::pair{&messages, &hud().message->text()},
                                  std::pair{&statuses, &hud().waveStatus->text()}})
            if (list->empty() || list->back().second != *text) list->emplace_back(now(), *text);
    }

    size_t seen = 0;
};

// A player who fights: runs at the nearest living wave enemy and, once it is in front and
// in reach, bites and claws in turn whenever the buttons are free again.
class Fight : public Mission {
protected:
    wp::GameObject* NearestEnemy() {
        wp::GameObject* best = nullptr;
        float best_distance = 1e9f;
        for (const auto& enemy : WaveManager::instance->enemies) {
            wp::GameObject* e = enemy.get();
            if (e == nullptr || !e->active_in_hierarchy()) continue;
            const float d =
                GroundDistance(e->transform().position(), player().transform().position());
            if (d < best_distance) best = e, best_distance = d;
        }
        return best;
    }
    bool Facing(glm::vec3 at) {
        glm::vec3 to = at - player().transform().position();
        glm::vec3 forward = player().transform().forward();
        to.y = forward.y = 0;
        return glm::dot(glm::normalize(to), glm::normalize(forward)) > 0.8f;
    }
    void PlayerFrame() {
        wp::GameObject* enemy = NearestEnemy();
        if (enemy == nullptr) {
            controller().set_input({});
            return;
        }
        Strike(*enemy);
    }
    // Runs at the enemy and, in front of it and in reach, bites or claws when free to.
    void Strike(wp::GameObject& enemy) {
        const glm::vec3 at = enemy.transform().position();
        if (Approach(at, 1.6f) < 2.6f && Facing(at) &&
            Press(bite_next ? "Attack1Button" : "Attack2Button")) {
            bite_next = !bite_next;
            ++blows;
        }
    }

    bool bite_next = true;
    int blows = 0;
};
