/*
 * Keeps the mixer's frames as plain data in place of sound. update() files each start twice:
 * started_ holds it as it began, while playing_ follows its volume and its end. Time passes only
 * through advance(), so a one-shot stays in playing_ until that, a stop or shutdown() removes it.
 */
#include "platform/audio/recording_audio_device.h"

#include "platform/audio/sound_bank.h"

namespace wp {

bool RecordingAudioDevice::init(const SoundBank& bank, std::string* error) {
    if (!init_error_.empty()) {
        if (error != nullptr) *error = init_error_;
        return false;
    }
    bank_ = &bank;
    open_ = true;
    return true;
}

void RecordingAudioDevice::update(const AudioFrame& frame) {
    ++updates_;
    for (uint64_t id : frame.stops) playing_.erase(id);
    for (const VoiceStart& s : frame.starts) {
        Voice v{s, {}, s.volume, 0};
        if (s.sound < sound_table().size())
            v.clip = std::string(sound_table()[s.sound].clip);
        else
            v.clip = std::string(music_entry().clip);
        // Pitch stretches or shortens the length: 2 s at pitch 0.5 leave 4 s. Without a bank, left
        // stays 0 and the first unpaused advance() ends a one-shot.
        if (bank_ != nullptr && s.sound < bank_->size())
            v.left = bank_->at(s.sound).seconds() / s.pitch;
        started_.push_back(v);
        playing_[s.voice] = v;
    }
    for (const VoiceVolume& c : frame.volumes) {
        const auto it = playing_.find(c.voice);
        if (it != playing_.end()) it->second.volume = c.volume;
    }
}

void RecordingAudioDevice::advance(double seconds) {
    if (paused_) return;
    for (auto it = playing_.begin(); it != playing_.end();) {
        Voice& v = it->second;
        if (!v.start.loop) v.left -= seconds;
        it = !v.start.loop && v.left <= 0 ? playing_.erase(it) : std::next(it);
    }
}

void RecordingAudioDevice::shutdown() {
    // started_ and updates_ are kept, so they can still be read afterwards.
    playing_.clear();
    open_ = false;
    bank_ = nullptr;
}

std::vector<const RecordingAudioDevice::Voice*> RecordingAudioDevice::playing_clip(
    std::string_view clip) const {
    std::vector<const Voice*> found;
    for (const auto& [id, v] : playing_)
        if (v.clip == clip) found.push_back(&v);
    return found;
}

}  // namespace wp
