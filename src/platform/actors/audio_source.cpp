#include "platform/actors/audio_source.h"

#include "platform/engine/time.h"

namespace wp {
namespace {

float g_master_volume = 1.0f;

}  // namespace

float AudioSource::master_volume() {
    return g_master_volume;
}

void AudioSource::set_master_volume(float volume) {
    g_master_volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

void AudioSource::begin(const AudioClip& c, bool looping) {
    if (!c) return;
    current_ = c;
    started_at_ = Time::real_time();
    playing_ = true;
    looping_ = looping;
    ++plays_started_;
}

void AudioSource::play() {
    begin(clip, loop);
}

void AudioSource::play_one_shot(const AudioClip& one_shot) {
    begin(one_shot, false);
}

void AudioSource::stop() {
    playing_ = false;
}

bool AudioSource::is_playing() const {
    if (!playing_) return false;
    return looping_ || Time::real_time() < started_at_ + current_.length;
}

}  // namespace wp
