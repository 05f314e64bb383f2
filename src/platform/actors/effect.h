// Effect: a particle effect's state (playing, paused, stopped) and how often it was played.
#pragma once

#include "platform/engine/component.h"

namespace wp {

class Effect : public Component {
public:
    // Seconds one play lasts; a looping effect plays until stopped. [Units: s]
    double duration = 1.0;
    bool looping = false;

    // Starts the effect from its beginning (restarting it if it plays) and counts the play.
    void play();
    // Holds a playing effect; it stays paused, and not playing, until the next play().
    void pause();
    void stop();
    // True from play() until `duration` seconds of game time have passed (or, looping,
    // until stopped); false while paused.
    bool is_playing() const;
    bool is_paused() const { return paused_; }
    int plays() const { return plays_; }

private:
    double started_at_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    int plays_ = 0;
};

}  // namespace wp
