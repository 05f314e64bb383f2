#include "render/window_app.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "platform/audio/sdl/window_audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/frontend/headless_front_end.h"
#include "platform/graphics/frame_timing.h"
#include "platform/input/app_lifecycle.h"
#include "platform/input/key_state.h"
#include "platform/input/player_input.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/system/url_opener.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/ui_dump.h"
#include "platform/ui/ui_screen.h"
#include "render/ad_overlay.h"
#include "render/hud_renderer.h"
#include "render/scene_renderer.h"

namespace wp {
namespace {

struct KeyName {
    SDL_Keycode code;
    std::string_view name;
};
constexpr std::array<KeyName, 17> kKeys{{{SDLK_w, "W"},
                                         {SDLK_a, "A"},
                                         {SDLK_s, "S"},
                                         {SDLK_d, "D"},
                                         {SDLK_UP, "Up"},
                                         {SDLK_DOWN, "Down"},
                                         {SDLK_LEFT, "Left"},
                                         {SDLK_RIGHT, "Right"},
                                         {SDLK_LSHIFT, "Shift"},
                                         {SDLK_RSHIFT, "Shift"},
                                         {SDLK_SPACE, "Space"},
                                         {SDLK_j, "J"},
                                         {SDLK_k, "K"},
                                         {SDLK_l, "L"},
                                         {SDLK_e, "E"},
                                         {SDLK_q, "Q"},
                                         {SDLK_ESCAPE, "Escape"}}};

std::string_view key_name(SDL_Keycode code) {
    for (const KeyName& k : kKeys)
        if (k.code == code) return k.name;
    return {};
}

SDL_Keycode key_code(std::string_view name) {
    for (const KeyName& k : kKeys)
        if (k.name == name) return k.code;
    // Keys the character does not use (F3, F4, F5 ...) by SDL's name.
    return SDL_GetKeyFromName(std::string(name).c_str());
}

// The name wp::KeyState knows a key by ("w", "up", "shift", "f4"), or empty.
std::string key_state_name(SDL_Keycode code) {
    if (code == SDLK_LSHIFT || code == SDLK_RSHIFT) return "shift";
    std::string name = SDL_GetKeyName(code);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Controller buttons press the keys of the same actions.
std::string_view controller_key(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "Space";
        case SDL_CONTROLLER_BUTTON_X:
            return "J";
        case SDL_CONTROLLER_BUTTON_B:
            return "K";
        case SDL_CONTROLLER_BUTTON_Y:
            return "E";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "Q";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "Shift";
        case SDL_CONTROLLER_BUTTON_START:
            return "Escape";
        default:
            return {};
    }
}

float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
    return std::abs(v) < 0.18f ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // dead zone
}

// The PNG goes through write_file_atomic: only over a regular file or where nothing
// stands (never into a FIFO or over a device), and never half-written.
bool write_drawn_png(const std::string& path, int width, int height, std::string* error) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; a PNG's top-down. The picture is opaque.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    std::vector<uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(),
                               static_cast<int>(row)) == 0) {
        *error = "cannot write " + path + ": the picture does not encode";
        return false;
    }
    const WriteResult written = write_file_atomic(path, png, false);
    if (!written) *error = written.error;
    return written.ok;
}

class Window {
public:
    ~Window() {
        hud_.reset();
        scene_.reset();
        for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (sdl_) SDL_Quit();
    }

    WindowResult open(const WindowOptions& o, std::string* error) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            *error = std::string("no display: ") + SDL_GetError();
            return WindowResult::NoDisplay;
        }
        sdl_ = true;
        const bool offline = o.unpaced;
        // Without a display SDL may fall back to drawing off screen: fine for a screenshot,
        // no use to a player.
        const std::string driver =
            SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
        if (!offline && (driver == "offscreen" || driver == "dummy" || driver.empty())) {
            *error = "no display (video driver '" + driver + "')";
            return WindowResult::NoDisplay;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("Wildpaw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags);
        if (window_ == nullptr) {
            *error = std::string("no window: ") + SDL_GetError();
            return WindowResult::NoDisplay;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            *error = std::string("no GL ES 3.0 context: ") + SDL_GetError();
            return WindowResult::NoDisplay;
        }
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SetSwapInterval(offline ? 0 : 1);
        scene_ = std::make_unique<SceneRenderer>();
        if (!scene_->init(error)) return WindowResult::Failed;
        hud_ = std::make_unique<HudRenderer>();
        if (!hud_->init(window_, context_, error)) return WindowResult::Failed;
        log(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
            " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return WindowResult::Done;
    }

    // Pixel size of the picture, and the screen that lays out the HUD on it.
    void size(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
    UiScreen screen() const {
        int w = 0, h = 0;
        size(w, h);
        return {w, h};
    }
    glm::vec2 to_pixels(float x, float y) const {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        size(pw, ph);
        return {x * static_cast<float>(pw) / static_cast<float>(std::max(1, ww)),
                y * static_cast<float>(ph) / static_cast<float>(std::max(1, wh))};
    }

    // A reference point in the window's own coordinates (what mouse events carry).
    glm::vec2 window_point(glm::vec2 reference) const {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        size(pw, ph);
        return screen().to_window(reference) *
               glm::vec2(static_cast<float>(ww) / static_cast<float>(std::max(1, pw)),
                         static_cast<float>(wh) / static_cast<float>(std::max(1, ph)));
    }

    // A left-button press, move or release at a reference point, queued as the mouse would.
    void push_mouse(Uint32 type, glm::vec2 reference) const {
        const glm::vec2 p = window_point(reference);
        const auto x = static_cast<Sint32>(std::lround(p.x));
        const auto y = static_cast<Sint32>(std::lround(p.y));
        SDL_Event m{};
        m.type = type;
        if (type == SDL_MOUSEMOTION) {
            m.motion.state = SDL_BUTTON_LMASK;
            m.motion.x = x;
            m.motion.y = y;
            m.motion.windowID = SDL_GetWindowID(window_);
        } else {
            m.button.button = SDL_BUTTON_LEFT;
            m.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            m.button.x = x;
            m.button.y = y;
            m.button.windowID = SDL_GetWindowID(window_);
        }
        SDL_PushEvent(&m);
    }

    // Scripted input becomes device events, so it takes the path a player's does.
    void push_script(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) {
            SDL_Event ev{};
            switch (e.kind) {
                case InputEvent::Kind::Down:
                case InputEvent::Kind::Up:
                    ev.type = e.kind == InputEvent::Kind::Down ? SDL_KEYDOWN : SDL_KEYUP;
                    ev.key.keysym.sym = key_code(e.key);
                    ev.key.state = e.kind == InputEvent::Kind::Down ? SDL_PRESSED : SDL_RELEASED;
                    ev.key.windowID = SDL_GetWindowID(window_);
                    SDL_PushEvent(&ev);
                    break;
                case InputEvent::Kind::Click:
                    push_mouse(SDL_MOUSEBUTTONDOWN, e.point);
                    push_mouse(SDL_MOUSEBUTTONUP, e.point);
                    break;
                case InputEvent::Kind::Drag:
                    push_mouse(SDL_MOUSEBUTTONDOWN, e.point);
                    push_mouse(SDL_MOUSEMOTION, e.to);
                    push_mouse(SDL_MOUSEBUTTONUP, e.to);
                    break;
                case InputEvent::Kind::Wheel: {
                    const glm::vec2 p = window_point(e.point);
                    SDL_Event w{};
                    w.type = SDL_MOUSEWHEEL;
                    w.wheel.y = static_cast<Sint32>(std::lround(e.notches));
                    w.wheel.preciseY = e.notches;
                    w.wheel.mouseX = static_cast<Sint32>(std::lround(p.x));
                    w.wheel.mouseY = static_cast<Sint32>(std::lround(p.y));
                    w.wheel.windowID = SDL_GetWindowID(window_);
                    SDL_PushEvent(&w);
                    break;
                }
                case InputEvent::Kind::Look:
                    input_.add_look(e.degrees);
                    break;
                case InputEvent::Kind::Hide:
                    // Out of sight for real: SDL reports it as a player's minimise would.
                    SDL_HideWindow(window_);
                    break;
                case InputEvent::Kind::Show:
                    SDL_ShowWindow(window_);
                    break;
            }
        }
    }

    // Takes the device events; returns false when the window was closed. While
    // `free_camera` says so, the moving and turning keys fly the free camera, not the
    // character.
    bool pump(const Engine& engine, AppLifecycle& lifecycle, bool free_camera, bool devices_off) {
        // A replay plays what was recorded: the window's comings and goings must not change
        // its game.
        if (devices_off) return pump_quit_only();
        if (free_camera && !free_camera_)
            for (std::string_view k : {"W", "A", "S", "D", "Up", "Down", "Left", "Right"})
                input_.key_up(k);
        free_camera_ = free_camera;
        // A full-screen ad covers the game as on a phone: held keys let go, and until it
        // closes presses and keys go to the ad alone (ImGui's panels under it included).
        ads_.refresh();
        const bool covered = ads_.covers_game();
        if (covered && !covered_) {
            KeyState::release_all();
            for (const KeyName& k : kKeys) input_.key_up(k.name);
        }
        covered_ = covered;
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e) != 0) {
            if (!covered || !reaches_ad_only(e)) hud_->process_event(&e);
            const UiScreen s = screen();
            if (covered && take_for_ad(e, s)) continue;
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) KeyState::release_all();
                    if (const std::optional<AppLifecycle::Signal> signal =
                            window_signal(e.window.event))
                        lifecycle.on(*signal, wall_seconds());
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    lifecycle.on(AppLifecycle::Signal::AppBackground, wall_seconds());
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    lifecycle.on(AppLifecycle::Signal::AppForeground, wall_seconds());
                    break;
                case SDL_KEYDOWN:
                    if (e.key.repeat != 0) break;
                    if (const std::string k = key_state_name(e.key.keysym.sym); !k.empty())
                        KeyState::key_down(k);
                    if (e.key.keysym.sym == SDLK_F11) {
                        const bool full =
                            (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    } else if (std::string_view n = key_name(e.key.keysym.sym);
                               !n.empty() && !(free_camera_ && is_free_camera_key(n))) {
                        input_.key_down(n);
                    }
                    break;
                case SDL_KEYUP:
                    if (const std::string k = key_state_name(e.key.keysym.sym); !k.empty())
                        KeyState::key_up(k);
                    if (std::string_view n = key_name(e.key.keysym.sym); !n.empty()) {
                        // Either shift key held keeps sprinting.
                        if (n == "Shift" && (SDL_GetModState() & KMOD_SHIFT) != 0) break;
                        input_.key_up(n);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come on their own
                    if (hud_->wants_mouse()) break;  // on a panel: its slider or switch
                    if (e.button.button == SDL_BUTTON_LEFT &&
                        ads_.press(s, to_pixels(static_cast<float>(e.button.x),
                                                static_cast<float>(e.button.y))))
                        break;  // a banner's card
                    if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
                        mouse_down_ = true;
                        input_.pointer_down(engine,
                                            to_pixels(static_cast<float>(e.button.x),
                                                      static_cast<float>(e.button.y)),
                                            s, e.button.button == SDL_BUTTON_RIGHT);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouse_down_ && e.motion.which != SDL_TOUCH_MOUSEID)
                        input_.pointer_move(to_pixels(static_cast<float>(e.motion.x),
                                                      static_cast<float>(e.motion.y)),
                                            s);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
                    mouse_down_ = false;
                    input_.pointer_up(
                        to_pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                        s);
                    break;
                case SDL_MOUSEWHEEL: {
                    // Trackpads turn the wheel by fractions of a notch.
                    input_.wheel(engine,
                                 to_pixels(static_cast<float>(e.wheel.mouseX),
                                           static_cast<float>(e.wheel.mouseY)),
                                 s, e.wheel.preciseY);
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    const glm::vec2 p{e.tfinger.x * static_cast<float>(s.width()),
                                      e.tfinger.y * static_cast<float>(s.height())};
                    if (e.type == SDL_FINGERDOWN && ads_.press(s, p)) break;  // a banner
                    if (e.type == SDL_FINGERDOWN && finger_ < 0) {
                        finger_ = e.tfinger.fingerId;
                        input_.pointer_down(engine, p, s);
                    } else if (e.tfinger.fingerId == finger_) {
                        if (e.type == SDL_FINGERUP) {
                            input_.pointer_up(p, s);
                            finger_ = -1;
                        } else {
                            input_.pointer_move(p, s);
                        }
                    } else if (e.type == SDL_FINGERDOWN) {
                        // A second finger taps buttons while the first holds the stick.
                        input_.tap(engine, p, s);
                    }
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                        pads_.push_back(pad);
                        log(std::string("controller connected: ") + SDL_GameControllerName(pad));
                    }
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
                        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) ==
                            e.cdevice.which) {
                            SDL_GameControllerClose(*it);
                            pads_.erase(it);
                            pad_removed_ = true;
                            log("controller disconnected");
                            break;
                        }
                    }
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    if (std::string_view n = controller_key(e.cbutton.button); !n.empty()) {
                        if (e.type == SDL_CONTROLLERBUTTONDOWN)
                            input_.key_down(n);
                        else
                            input_.key_up(n);
                    }
                    break;
                default:
                    break;
            }
        }
        glm::vec2 move{0.0f};
        float look = 0;
        for (SDL_GameController* pad : pads_) {
            move += glm::vec2(axis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                              -axis(pad, SDL_CONTROLLER_AXIS_LEFTY));
            look += axis(pad, SDL_CONTROLLER_AXIS_RIGHTX) * 150.0f;
        }
        if (covered) {
            move = glm::vec2(0.0f);
            look = 0;
        }
        // Without a controller the stick is left alone (once let go after the last one went),
        // so a bot driving it is not reset and journalled twice every drawn frame.
        if (!pads_.empty() || covered || std::exchange(pad_removed_, false)) {
            input_.set_controller_move(move);
            input_.set_controller_look(look);
        }
        return open;
    }

    // What a window event says about the app's life, if anything.
    static std::optional<AppLifecycle::Signal> window_signal(Uint8 event) {
        switch (event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                return AppLifecycle::Signal::Minimised;
            case SDL_WINDOWEVENT_RESTORED:
                return AppLifecycle::Signal::Restored;
            case SDL_WINDOWEVENT_HIDDEN:
                return AppLifecycle::Signal::Hidden;
            case SDL_WINDOWEVENT_SHOWN:
                return AppLifecycle::Signal::Shown;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                return AppLifecycle::Signal::FocusLost;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                return AppLifecycle::Signal::FocusGained;
            default:
                return std::nullopt;
        }
    }
    static double wall_seconds() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

    // A replay plays the player's input itself: the devices are read only for a quit.
    static bool pump_quit_only() {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e) != 0)
            if (e.type == SDL_QUIT) open = false;
        return open;
    }

    // Device events that only the ad may have while it covers the game: presses, motion,
    // keys, the wheel, fingers and controller buttons.
    static bool reaches_ad_only(const SDL_Event& e) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                return true;
            default:
                return false;
        }
    }

    // While a full-screen ad is up: hands `e` to it and says whether the game must not see
    // it. A left press or a first finger on the card hits its close button or clicks it;
    // Escape or a controller's Start is the back button and closes it; F11 still switches
    // full screen; releases of what was held before the ad went up still reach the game.
    bool take_for_ad(const SDL_Event& e, const UiScreen& s) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    ads_.press(s, to_pixels(static_cast<float>(e.button.x),
                                            static_cast<float>(e.button.y)));
                return true;
            case SDL_FINGERDOWN:
                if (finger_ < 0)
                    ads_.press(s, {e.tfinger.x * static_cast<float>(s.width()),
                                   e.tfinger.y * static_cast<float>(s.height())});
                return true;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE && e.key.repeat == 0) ads_.back();
                return e.key.keysym.sym != SDLK_F11;
            case SDL_CONTROLLERBUTTONDOWN:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) ads_.back();
                return true;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERMOTION:
            case SDL_TEXTINPUT:
                return true;
            default:
                return false;  // key and button releases, finger lifts, window events
        }
    }

    void draw(Engine& engine) {
        int w = 0, h = 0;
        size(w, h);
        scene_->draw(engine, w, h);
        HudFrame f;
        f.input = &input_;
        f.ads = &ads_;
        SceneLoader* loader = SceneLoader::find();
        if (loader != nullptr && loader->loading()) {
            ++loading_frames_;
        } else {
            loading_frames_ = 0;
        }
        // The scene builds inside the next frame: the bar shows the load was asked for and
        // fills while the loading screen stays up.
        f.loading_progress = std::min(1.0f, 0.35f + 0.1f * static_cast<float>(loading_frames_));
        hud_->draw(engine, screen(), f);
    }

    void swap() { SDL_GL_SwapWindow(window_); }
    PlayerInput& input() { return input_; }
    const SceneRenderer& scene() const { return *scene_; }

private:
    bool sdl_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<HudRenderer> hud_;
    std::vector<SDL_GameController*> pads_;
    PlayerInput input_;
    bool mouse_down_ = false;
    SDL_FingerID finger_ = -1;
    bool free_camera_ = false;
    int loading_frames_ = 0;
    AdOverlay ads_;
    bool covered_ = false;  // a full-screen ad covered the game at the last pump
    bool pad_removed_ = false;  // a controller went since the last pump
};

}  // namespace

struct WindowFrontEnd::State {
    explicit State(Engine& e) : engine(e) {}
    Engine& engine;
    WindowOptions options;
    Window window;
    // Sound for people playing; screenshots, dumps and benchmarks run silent.
    std::optional<WindowAudio> audio;
    std::optional<AppLifecycle> lifecycle;
    FramePacer pacer;
    std::chrono::steady_clock::time_point pass_start;
    std::chrono::steady_clock::time_point last_presented;
};

WindowFrontEnd::WindowFrontEnd(Engine& engine) : state_(std::make_unique<State>(engine)) {}

WindowFrontEnd::~WindowFrontEnd() {
    set_url_handler(nullptr);  // before the window (and SDL) goes
}

WindowResult WindowFrontEnd::start(const WindowOptions& o, std::string* error) {
    State& s = *state_;
    s.options = o;
    if (const WindowResult r = s.window.open(o, error); r != WindowResult::Done) return r;
    // Accepted links leave through the system's opener (no shell) while the window is up.
    set_url_handler([prefix = o.store_web_details_prefix](const std::string& url) {
        const std::string link = store_web_link(url, prefix);
        if (SDL_OpenURL(link.c_str()) != 0)
            log_error("open url failed: " + link + ": " + SDL_GetError());
    });
    if (!o.unpaced) s.audio.emplace(s.engine);
    s.lifecycle.emplace(s.engine);
    s.pacer = FramePacer{};
    s.last_presented = std::chrono::steady_clock::now();
    return WindowResult::Done;
}

void WindowFrontEnd::feed(Engine&, const std::vector<InputEvent>& events) {
    state_->window.push_script(events);
}

bool WindowFrontEnd::events(Engine& engine) {
    State& s = *state_;
    s.pass_start = std::chrono::steady_clock::now();
    const WindowOptions& o = s.options;
    if (!s.window.pump(engine, *s.lifecycle, o.free_camera && o.free_camera(), o.devices_off))
        return false;
    if (!o.devices_off) s.lifecycle->poll(Window::wall_seconds());
    // Out of sight nothing needs drawing often: wait for the window's next event rather
    // than spin (game time stands still meanwhile).
    if (s.lifecycle->in_background() && !o.unpaced) SDL_WaitEventTimeout(nullptr, 100);
    return true;
}

int WindowFrontEnd::frames_due() {
    // One game frame per drawn frame unpaced, else as many as the wall clock says.
    return state_->options.unpaced ? 1 : state_->pacer.frames_due();
}

PlayerInput& WindowFrontEnd::input() {
    return state_->window.input();
}

UiScreen WindowFrontEnd::screen() const {
    return state_->window.screen();
}

void WindowFrontEnd::apply_input(Engine& engine) {
    state_->window.input().apply(engine, static_cast<float>(kFrameStep));
}

void WindowFrontEnd::draw(Engine& engine, bool draw) {
    State& s = *state_;
    if (s.audio) s.audio->update();
    if (!draw) return;
    s.window.draw(engine);
    if (s.options.finish_each_draw) glFinish();
}

void WindowFrontEnd::present(bool drawn) {
    State& s = *state_;
    using clock = std::chrono::steady_clock;
    if (drawn) {
        s.window.swap();
        // Frame-rate readouts count what reaches the screen.
        const auto now = clock::now();
        FrameTiming::presented(std::chrono::duration<double>(now - s.last_presented).count());
        s.last_presented = now;
    } else {
        // Unpaced runs skip drawing until near their moment; those frames count as shown
        // at the game's step, as headless ones do, so the count never runs back.
        FrameTiming::presented(kFrameStep);
        s.last_presented = clock::now();
    }
    if (!s.options.unpaced && s.options.fps_cap > 0) {
        const auto next = s.pass_start + std::chrono::duration<double>(1.0 / s.options.fps_cap);
        std::this_thread::sleep_until(std::chrono::time_point_cast<clock::duration>(next));
    }
}

bool WindowFrontEnd::write_png(const std::string& path, std::string* error) const {
    int w = 0, h = 0;
    size(w, h);
    return write_drawn_png(path, w, h, error);
}

void WindowFrontEnd::size(int& width, int& height) const {
    state_->window.size(width, height);
}

uint64_t WindowFrontEnd::triangles() const {
    return state_->window.scene().stats().triangles;
}

}  // namespace wp
