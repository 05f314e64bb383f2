// AudioSource: plays clips. Kept as state (which clip plays, whether it plays) that tests
// and the windowed front end's mixer read; a clip counts as playing for its length in
// real time after it starts.
//
// Running sources join the engine's AudioSourceList (below) in on_enable and leave it in
// on_disable, so a mixer finds them without walking the scenes; while a mixer listens,
// the list also keeps the starts and stops that happened since it last looked, so two
// clips started on one source within one drawn frame both sound.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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
    float volume = 1.0f;  // [Limit: 0..1]
    // Playback speed and pitch factor, read when a clip starts. [Limit: > 0; 1 = as made]
    float pitch = 1.0f;

    AudioSource();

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
    // Unique for the life of the process; mixers key their voices by it.
    uint64_t audio_id() const { return audio_id_; }

    void on_enable() override;
    void on_disable() override;

private:
    void begin(const AudioClip& c, bool looping, bool one_shot);

    AudioClip current_;
    double started_at_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    int plays_started_ = 0;
    uint64_t audio_id_ = 0;
};

// One per engine, reached as AudioSourceList::current() (created on first use) or
// AudioSourceList::find() (nullptr when there is none): the running sources and, while
// someone listens, what they were asked to do.
class AudioSourceList {
public:
    struct Event {
        enum class Kind {
            Start,  // a clip started (play() or play_one_shot())
            Stop,  // stop(): everything the source plays ends
            Gone,  // the source stopped running (disabled, deactivated or destroyed)
        };
        Kind kind = Kind::Start;
        uint64_t source = 0;
        AudioClip clip;  // Start only
        bool loop = false;  // Start only
        bool one_shot = false;  // Start only: play_one_shot(), which leaves play()'s clip
        float pitch = 1.0f;  // Start only
    };
    // Events kept at most between two take_events(); older ones are dropped first.
    static constexpr size_t kMaxEvents = 256;

    // The current engine's list, created on first use. [Limit: an engine exists]
    static AudioSourceList& current();
    // The current engine's list if there is an engine and the list exists (does not create
    // it), else nullptr.
    static AudioSourceList* find();

    // A running source by id, or nullptr.
    AudioSource* find(uint64_t id) const;
    // Starts or stops keeping events (off by default: headless runs keep none).
    void set_listening(bool listening);
    bool listening() const { return listening_; }
    // The events since the last call, oldest first.
    std::vector<Event> take_events();

private:
    friend class AudioSource;
    void add(AudioSource& source);
    void remove(AudioSource& source);
    void push(Event event);

    std::unordered_map<uint64_t, AudioSource*> running_;
    std::vector<Event> events_;
    bool listening_ = false;
};

}  // namespace wp
