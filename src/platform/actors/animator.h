// Animator: the animation parameters of a character or creature — layer weights, triggers,
// bools and floats — kept as state that game code sets, tests read, and the renderer turns
// into motion (see Visual).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace wp {

class Animator : public Component {
public:
    // Layer weight. [Limit: 0..1, clamped] Layers that were never set weigh 0 (layer 0: 1).
    void set_layer_weight(int layer, float weight);
    float layer_weight(int layer) const;

    // A trigger stays set until the animation consumes it (consume_trigger) or it is reset.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool trigger_set(std::string_view name) const;
    // Takes a set trigger (returns whether it was set); the renderer and tests call it.
    bool consume_trigger(std::string_view name);
    // How often the trigger has been set since creation (for tests and diagnostics).
    int trigger_count(std::string_view name) const;

    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    void set_float(std::string_view name, float value);
    float get_float(std::string_view name) const;

private:
    std::vector<float> layer_weights_{1.0f};
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, int, std::less<>> trigger_counts_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace wp
