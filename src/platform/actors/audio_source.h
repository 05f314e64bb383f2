// AudioSource: plays clips. Kept as state (which clip plays, whether it plays) that tests
// and the windowed front end's mixer read; a clip counts as playing for its length in
// real time after it starts.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace wp {

// A sound asset: a name and a length. [Units: s]
struct AudioClip {
    std::string name;
    double length = 1.0;

    explicit operator bool() const { return !name.empty(); }
};

class AudioSource : public Component {
public:
    // The clip that play() plays.
    AudioClip clip;
    bool loop = false;
    float volume = 1.0f;

    // Plays `clip` from its start.
    void play();
    // Plays `one_shot` once, without changing `clip`.
    void play_one_shot(const AudioClip& one_shot);
    void stop();
    // True while a clip plays (a looping clip until stopped).
    bool is_playing() const;
    // The clip started last (empty before any).
    const AudioClip& current_clip() const { return current_; }
    // The global audio volume every source plays at. [Limit: 0..1]
    static float master_volume();
    static void set_master_volume(float volume);
    // How many clips have been started, for tests and diagnostics.
    int plays_started() const { return plays_started_; }

private:
    void begin(const AudioClip& c, bool looping);

    AudioClip current_;
    double started_at_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    int plays_started_ = 0;
};

}  // namespace wp
