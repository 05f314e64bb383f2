// The windowed front end: an SDL2 window with a GL ES 3.0 context, the scene and HUD drawn
// each frame, and the player's devices fed into PlayerInput.
//
// The game keeps its fixed 1/60 s step (the frame loop, platform/frontend/frame_loop.h): the
// wall clock decides how many game frames run before each drawn frame (at most kMaxCatchUp;
// a longer stall is dropped, as a paused process would be), so a windowed run and a
// headless run with the same seed and the same input are the same game. Unpaced
// (screenshots, UI dumps and benchmarks) it steps exactly one game frame per drawn frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/frontend/frame_loop.h"

namespace wp {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    int fps_cap = 0;  // 0: vsync only
    // One game frame per drawn frame, as fast as it goes, silent and without vsync; an
    // off-screen video driver will do (screenshots, UI dumps, benchmarks).
    bool unpaced = false;
    // Each draw waits for the GPU to finish, so that its time is the drawing's (benchmarks).
    bool finish_each_draw = false;
    // A replay: keys, pointer, fingers, controllers and the ad cards are not read (only a
    // quit); a hook brings the recorded input.
    bool devices_off = false;
    // True while the free-flying camera is on: the moving keys then fly it and no longer
    // reach the character.
    std::function<bool()> free_camera;
    // While the window is up, opened links go to the system's opener; a store details link
    // ("market://details?id=X") goes to this followed by X, the store's web page.
    std::string store_web_details_prefix;
};

enum class WindowResult { Done, Failed, NoDisplay };

class WindowFrontEnd : public FrontEnd {
public:
    explicit WindowFrontEnd(Engine& engine);
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Opens the window. NoDisplay: none could be opened (the caller runs headless); Failed:
    // the window is up but cannot draw; `error` says why. Closing it is the destructor's.
    WindowResult start(const WindowOptions& options, std::string* error);

    void feed(Engine& engine, const std::vector<InputEvent>& events) override;
    bool events(Engine& engine) override;
    int frames_due() override;
    PlayerInput& input() override;
    UiScreen screen() const override;
    void apply_input(Engine& engine) override;
    void draw(Engine& engine, bool draw) override;
    void present(bool drawn) override;

    // Writes the picture drawn last, before it is presented, as a PNG.
    bool write_png(const std::string& path, std::string* error) const;
    // Pixel size of the picture.
    void size(int& width, int& height) const;
    // Triangles of the last scene drawn.
    uint64_t triangles() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wp
