/*
 * Turns the sources' events, the switches and the master volume into one AudioFrame per update.
 * Nothing plays until init() has succeeded. An update first forgets the one-shots that are over,
 * then settles the music, the source events and the sound switch, and compares volumes last.
 * voices_ is the record they share: start() adds to it, stop_where() removes from it, and both
 * note the change in the frame, which goes to the device only when it is not empty.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/actors/audio_source.h"
#include "platform/audio/audio_settings.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"

namespace wp {
namespace {

// Volume changes smaller than this are not sent (a device steps in 1/128 at best).
constexpr float kVolumeEpsilon = 1e-3f;

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

AudioSystem::~AudioSystem() {
    shutdown();
}

bool AudioSystem::init(Engine& engine) {
    engine_ = &engine;
    if (device_ == nullptr) return false;
    bank_.build();
    std::string error;
    if (!device_->init(bank_, &error)) {
        log("audio: no output device (" + error + "); the game runs silent");
        // With the device gone and open_ still false, update(), set_paused() and shutdown() leave
        // the device alone.
        device_.reset();
        return false;
    }
    open_ = true;
    engine.service<AudioSourceList>().set_listening(true);
    return true;
}

float AudioSystem::volume_of(const Voice& v, const AudioSourceList& list, float master) const {
    float source = 1;
    if (v.source != 0) {
        // A source no longer in the list counts as volume 0; the music has no source and keeps the
        // factor 1. Volume 0.5, gain 0.8 and master 0.5 give 0.2.
        const AudioSource* s = list.find(v.source);
        source = s != nullptr ? std::clamp(s->volume, 0.0f, 1.0f) : 0.0f;
    }
    return std::clamp(source * v.entry->gain * master, 0.0f, 1.0f);
}

void AudioSystem::start(AudioFrame& frame, uint64_t source, const SoundEntry& entry, bool main,
                        bool loop, float pitch, float volume, double now) {
    // clamp() lets NaN through, so a pitch that is not finite becomes 1 before it divides the
    // length: 3 s at pitch 1.5 are over 2 s from now.
    pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f;
    const Voice v{next_voice_++, source, &entry, main, loop, now + entry.seconds / pitch, volume};
    frame.starts.push_back({v.id, SoundBank::index_of(entry), volume, pitch, loop, source == 0});
    voices_.push_back(v);
}

void AudioSystem::stop_where(AudioFrame& frame, const std::function<bool(const Voice&)>& match) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (!match(v)) return false;
        frame.stops.push_back(v.id);
        return true;
    });
}

void AudioSystem::update(Engine& engine) {
    if (!open_) return;
    AudioSourceList& list = engine.service<AudioSourceList>();
    const AudioSettings* settings = engine.find_service<AudioSettings>();
    const AudioSwitches on = settings != nullptr ? settings->switches() : AudioSwitches{};
    const float master = AudioSource::master_volume();
    const double now = engine.real_time();
    AudioFrame frame;

    // One-shots whose sound is over have ended on the device by themselves.
    std::erase_if(voices_, [now](const Voice& v) { return !v.loop && v.ends_at <= now; });

    // The music.
    const bool music_playing =
        std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.source == 0; });
    // A looping voice never expires above, so the music is missing only before its first start or
    // after its switch stopped it.
    if (on.music && !music_playing) {
        const SoundEntry& music = music_entry();
        start(frame, 0, music, true, true, 1.0f, std::clamp(music.gain * master, 0.0f, 1.0f), now);
    } else if (!on.music && music_playing) {
        stop_where(frame, [](const Voice& v) { return v.source == 0; });
    }

    // The sources' starts and stops, in the order they happened.
    for (AudioSourceList::Event& e : list.take_events()) {
        using Kind = AudioSourceList::Event::Kind;
        if (e.kind != Kind::Start) {
            stop_where(frame, [&](const Voice& v) { return v.source == e.source; });
            continue;
        }
        // A start met while the switch is off is dropped, not kept for later.
        if (!on.sound) continue;
        const SoundEntry* entry = find_sound(e.clip.name);
        if (entry == nullptr) {
            if (unknown_clips_.insert(e.clip.name).second)
                log("audio: no sound for the clip \"" + e.clip.name + "\"");
            continue;
        }
        if (!e.one_shot)
            stop_where(frame, [&](const Voice& v) { return v.source == e.source && v.main; });
        const AudioSource* source = list.find(e.source);
        const float volume =
            source != nullptr ? std::clamp(source->volume * entry->gain * master, 0.0f, 1.0f) : 0;
        start(frame, e.source, *entry, !e.one_shot, e.loop, e.pitch, volume, now);
    }
    if (!on.sound) stop_where(frame, [](const Voice& v) { return v.source != 0; });

    for (Voice& v : voices_) {
        const float volume = volume_of(v, list, master);
        // The comparison is with the volume last sent, not last frame's, so a slow fade adds up:
        // in steps of 0.0004 the third, 0.0012 away, is sent.
        if (std::abs(volume - v.volume) < kVolumeEpsilon) continue;
        v.volume = volume;
        frame.volumes.push_back({v.id, volume});
    }
    if (!frame.empty()) device_->update(frame);
}

void AudioSystem::set_paused(bool paused) {
    if (open_) device_->set_paused(paused);
}

void AudioSystem::shutdown() {
    // The engine may already be gone, so its address is compared with the current engine's before
    // it is used. A second call finds engine_ null and open_ false and changes nothing.
    if (engine_ != nullptr && Engine::exists() && &Engine::current() == engine_)
        if (AudioSourceList* list = engine_->find_service<AudioSourceList>())
            list->set_listening(false);
    engine_ = nullptr;
    voices_.clear();
    if (open_) device_->shutdown();
    open_ = false;
}

}  // namespace wp
