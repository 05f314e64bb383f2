/*
 * Stores animation parameters by name in maps and layer weights in a vector indexed by layer. The
 * set calls create an entry on first use, while the reads search without inserting and give false
 * or 0 for a name never set. A trigger passes from set_trigger to consume_trigger, which clears
 * it, so repeated sets before a consume are taken as one.
 */
#include "platform/actors/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/store/debug_log.h"

namespace wp {

namespace {

// No model the game draws has more layers than this; a larger index is a typo, and
// growing the weight list to it would only waste memory.
constexpr int kMaxLayers = 32;

}  // namespace

void Animator::set_layer_weight(int layer, float weight) {
    if (layer < 0 || layer >= kMaxLayers) {
        log_error("Animator on " + name() + ": layer " + std::to_string(layer) +
                  " is out of range 0.." + std::to_string(kMaxLayers - 1));
        return;
    }
    // NaN has to be caught before the clamp: its comparisons with NaN are all false, so std::clamp
    // would hand it through.
    if (std::isnan(weight)) {
        log_error("Animator on " + name() + ": weight of layer " + std::to_string(layer) +
                  " is not a number; 0 is used");
        weight = 0.0f;
    }
    const auto index = static_cast<size_t>(layer);
    // Grows only when needed and fills the gap with 0: setting layer 3 first takes the size from 1
    // to 4, and layers 1 and 2 read 0.
    if (index >= layer_weights_.size()) layer_weights_.resize(index + 1, 0.0f);
    layer_weights_[index] = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::layer_weight(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layer_weights_.size()) return 0.0f;
    return layer_weights_[static_cast<size_t>(layer)];
}

void Animator::set_trigger(std::string_view name) {
    std::string key(name);
    triggers_[key] = true;
    // The count is separate from the flag, so two sets before one consume count 2. The key is
    // moved only here, after its last other use.
    ++trigger_counts_[std::move(key)];
}

void Animator::reset_trigger(std::string_view name) {
    // An unknown name is left out of the map, and the trigger's count stays as it was.
    if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::trigger_set(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

bool Animator::consume_trigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

int Animator::trigger_count(std::string_view name) const {
    auto it = trigger_counts_.find(name);
    return it != trigger_counts_.end() ? it->second : 0;
}

void Animator::set_bool(std::string_view name, bool value) {
    if (auto it = bools_.find(name); it != bools_.end())
        it->second = value;
    else
        bools_.emplace(std::string(name), value);
}

bool Animator::get_bool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::set_float(std::string_view name, float value) {
    if (auto it = floats_.find(name); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(name), value);
}

float Animator::get_float(std::string_view name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

}  // namespace wp
