/*
 * Ties the mixer to the window loop: watch() only notes a background change, and update() applies
 * it before mixing the frame.
 */
#include "platform/audio/sdl/window_audio.h"

#include <SDL.h>

#include "platform/audio/sdl/sdl_audio_device.h"
#include "platform/engine/engine.h"

namespace wp {

WindowAudio::WindowAudio(Engine& engine) : engine_(engine), system_(make_sdl_audio_device()) {
    system_.init(engine_);
    SDL_AddEventWatch(&WindowAudio::watch, this);
}

WindowAudio::~WindowAudio() {
    // The watch holds this object's address, so it is removed before the members go.
    SDL_DelEventWatch(&WindowAudio::watch, this);
    system_.shutdown();
}

int WindowAudio::watch(void* self, SDL_Event* event) {
    auto* audio = static_cast<WindowAudio*>(self);
    if (event->type == SDL_APP_WILLENTERBACKGROUND) audio->background_ = 1;
    if (event->type == SDL_APP_DIDENTERFOREGROUND) audio->background_ = 0;
    return 1;
}

void WindowAudio::update() {
    // exchange() takes the note and resets it to -1, so of several changes between two updates
    // only the latest counts.
    if (const int change = background_.exchange(-1); change >= 0) os_background_ = change == 1;
    // A minimised or hidden window is in the background too (the engine knows).
    const bool hold = os_background_ || engine_.application_in_background();
    if (hold != held_) system_.set_paused(hold);
    held_ = hold;
    system_.update(engine_);
}

}  // namespace wp
