/*
 * Tracks what each source plays and reports it to a list shared through the engine. Both play
 * calls go through begin, which updates the source's own state before queuing an event, so
 * is_playing works with no list or listener. A consumer turns listening on, then drains the queue
 * with take_events.
 */
#include "platform/actors/audio_source.h"

#include <atomic>

#include "platform/engine/engine.h"

namespace wp {
namespace {

float g_master_volume = 1.0f;
std::atomic<uint64_t> g_next_audio_id{1};

}  // namespace

AudioSource::AudioSource() : audio_id_(g_next_audio_id.fetch_add(1)) {}

float AudioSource::master_volume() {
    return g_master_volume;
}

void AudioSource::set_master_volume(float volume) {
    g_master_volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

void AudioSource::begin(const AudioClip& c, bool looping, bool one_shot) {
    // An empty clip changes nothing: whatever was playing carries on and no start is counted.
    if (!c) return;
    current_ = c;
    started_at_ = Engine::current().real_time();
    playing_ = true;
    looping_ = looping;
    ++plays_started_;
    if (AudioSourceList* list = AudioSourceList::find()) {
        AudioSourceList::Event e{AudioSourceList::Event::Kind::Start, audio_id_, c};
        e.loop = looping;
        e.one_shot = one_shot;
        e.pitch = pitch;
        list->push(std::move(e));
    }
}

void AudioSource::play() {
    begin(clip, loop, false);
}

void AudioSource::play_one_shot(const AudioClip& one_shot) {
    begin(one_shot, false, true);
}

void AudioSource::stop() {
    playing_ = false;
    if (AudioSourceList* list = AudioSourceList::find())
        list->push({AudioSourceList::Event::Kind::Stop, audio_id_, {}});
}

bool AudioSource::is_playing() const {
    if (!playing_) return false;
    // A one-shot or unlooped clip ends by the clock alone, and `playing_` stays true afterwards. A
    // 2 s clip started at 10 s plays until just before 12 s.
    return looping_ || Engine::current().real_time() < started_at_ + current_.length;
}

void AudioSource::on_enable() {
    if (Engine::exists()) AudioSourceList::current().add(*this);
}

void AudioSource::on_disable() {
    // Uses find, not current, so leaving never creates a list. The list holds raw pointers, so a
    // source must leave before it is destroyed.
    if (AudioSourceList* list = AudioSourceList::find()) list->remove(*this);
}

AudioSourceList& AudioSourceList::current() {
    return Engine::current().service<AudioSourceList>();
}

AudioSourceList* AudioSourceList::find() {
    return Engine::exists() ? Engine::current().find_service<AudioSourceList>() : nullptr;
}

AudioSource* AudioSourceList::find(uint64_t id) const {
    const auto it = running_.find(id);
    return it != running_.end() ? it->second : nullptr;
}

void AudioSourceList::set_listening(bool listening) {
    listening_ = listening;
    if (!listening_) events_.clear();
}

std::vector<AudioSourceList::Event> AudioSourceList::take_events() {
    std::vector<Event> taken;
    taken.swap(events_);
    return taken;
}

void AudioSourceList::add(AudioSource& source) {
    running_[source.audio_id()] = &source;
}

void AudioSourceList::remove(AudioSource& source) {
    // A source that was not listed queues no Gone event, so a repeated removal is reported once.
    if (running_.erase(source.audio_id()) == 0) return;
    push({Event::Kind::Gone, source.audio_id(), {}});
}

void AudioSourceList::push(Event event) {
    if (!listening_) return;
    // With 256 events held, the oldest is dropped to admit the newest.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin());
    events_.push_back(std::move(event));
}

}  // namespace wp
