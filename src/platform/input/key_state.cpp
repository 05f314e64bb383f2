#include "platform/input/key_state.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input_journal.h"

namespace wp {
namespace {

struct Keys {
    std::vector<std::string> held;
    // Presses with the frame in which each counts as new; kept apart from `held` so that a
    // tap that goes down and up between two frames still counts.
    std::vector<std::pair<std::string, uint64_t>> presses;
};

std::string normalised(std::string_view key) {
    std::string s(key);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

Keys& keys() {
    return Engine::current().service<Keys>();
}

bool is_held(const Keys& k, const std::string& name) {
    return std::find(k.held.begin(), k.held.end(), name) != k.held.end();
}

JournalEvent state_event(JournalEvent::Kind kind, std::string_view key) {
    JournalEvent e;
    e.kind = kind;
    e.key = std::string(key);
    return e;
}

}  // namespace

void KeyState::key_down(std::string_view key) {
    journal_input(state_event(JournalEvent::Kind::StateDown, key));
    Keys& k = keys();
    std::string name = normalised(key);
    if (is_held(k, name)) return;  // a repeat of a held key is no new press
    const uint64_t next = Engine::current().frame_count() + 1;
    std::erase_if(k.presses, [next](const auto& p) { return p.second < next; });
    k.presses.emplace_back(name, next);
    k.held.push_back(std::move(name));
}

void KeyState::key_up(std::string_view key) {
    journal_input(state_event(JournalEvent::Kind::StateUp, key));
    std::erase(keys().held, normalised(key));
}

void KeyState::release_all() {
    journal_input(state_event(JournalEvent::Kind::StateReleaseAll, ""));
    keys().held.clear();
}

bool KeyState::held(std::string_view key) {
    return is_held(keys(), normalised(key));
}

bool KeyState::pressed(std::string_view key) {
    const std::string name = normalised(key);
    const uint64_t now = Engine::current().frame_count();
    const Keys& k = keys();
    return std::any_of(k.presses.begin(), k.presses.end(),
                       [&](const auto& p) { return p.second == now && p.first == name; });
}

}  // namespace wp
