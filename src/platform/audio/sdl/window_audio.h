// WindowAudio: the windowed front end's sound in one object: an AudioSystem on the
// SDL2_mixer device (audio_system.h tells what plays). The window loop makes one after
// SDL is initialised, calls update() once per drawn frame, and destroys it before SDL_Quit.
//
// It follows the app's life by itself (an SDL event watch): sound holds while the app is
// in the background (SDL_APP_WILLENTERBACKGROUND) and goes on when it is back in front
// (SDL_APP_DIDENTERFOREGROUND), applied at the next update(); and while the engine says
// the app is in the background (a minimised or hidden window).
#pragma once

#include <atomic>

#include "platform/audio/audio_system.h"

union SDL_Event;

namespace wp {

class Engine;

class WindowAudio {
public:
    // Makes the sounds, opens the device and starts the music. Without an output device:
    // one log line, and the game runs silent.
    explicit WindowAudio(Engine& engine);
    ~WindowAudio();
    WindowAudio(const WindowAudio&) = delete;
    WindowAudio& operator=(const WindowAudio&) = delete;

    // Once per drawn frame, after the game frames ran.
    void update();
    bool audible() const { return system_.audible(); }
    const AudioSystem& system() const { return system_; }

private:
    static int watch(void* self, SDL_Event* event);

    Engine& engine_;
    AudioSystem system_;
    std::atomic<int> background_{-1};  // -1: no change; 0: came to the front; 1: went behind
    bool os_background_ = false;  // as the OS last said
    bool held_ = false;  // the sound holds now
};

}  // namespace wp
