// ScriptedInput: drives the CharacterController on the same object from a timed list of
// inputs instead of a keyboard, for bots, tests and the command line's scripted play.
//
// Each step holds from its time until the next step's time; before the first step the
// character stands still. Times count game seconds since the component was last enabled
// (enabling again restarts the script). Inputs are handed over in update(): add this
// component before the controller so a step acts in the frame its time comes, else it
// acts one frame later.
//
// Text form, one step per line, '#' starts a comment, blank lines are skipped:
//   <seconds> move <x> <y> [sprint]   stick input (x right, y forward); keeps the turning
//   <seconds> look <deg_per_s>        camera turn rate; keeps the stick input
//   <seconds> stop                    no movement, no turning
// Seconds are >= 0 and never decrease from one line to the next.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/actors/character_controller.h"
#include "platform/engine/component.h"

namespace wp {

class ScriptedInput : public Component {
public:
    struct Step {
        double at_seconds = 0;  // game time since enable [Units: s]
        CharacterInput input;
    };

    // In order of time.
    std::vector<Step> steps;

    // Reads the text form. On a malformed line it returns no steps and puts
    // "line <n>: <what is wrong>" into `error` (or the debug log when `error` is null).
    static std::vector<Step> parse(std::string_view text, std::string* error);

    // Index of the step in force, or -1 before the first one.
    int current_step() const { return current_; }

    void on_enable() override;
    void update() override;

private:
    double started_at_ = 0;
    int current_ = -1;
    bool missing_controller_logged_ = false;
};

}  // namespace wp
