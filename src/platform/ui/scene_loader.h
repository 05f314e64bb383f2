// SceneLoader: loads a scene by name behind a loading screen.
//
// Each scene that changes scene through it holds one. It loads only the names on its own
// list; any other name loads nothing. The load itself is a direct load carried out at the
// start of the next frame; the loading screen shows until the old scene goes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace wp {

class SceneLoader : public Component {
public:
    // The scene names this loader may load.
    std::vector<std::string> scenes;
    // Further names this loader answers to, each with the scene of `scenes` it loads.
    std::vector<std::pair<std::string, std::string>> aliases;
    // Shown (activated) when a load begins.
    Handle<GameObject> loading_screen;

    // Shows the loading screen and loads `name`; a name neither on `scenes` nor among the
    // aliases loads nothing. A name of this loader that is not in the build list loads
    // nothing either, with the engine's error line, and leaves the screen hidden.
    void load_scene(std::string_view name);
    // True while a load asked of this loader has not been carried out yet.
    bool loading() const { return loading_; }

    // The loader of the open scene: the most recently enabled one that is still running,
    // or nullptr when the open scene has none.
    static SceneLoader* find();
    // Loads `name` through the active loader; with no loader, writes a line and loads
    // nothing.
    static void load_through_active(std::string_view name);

    void on_enable() override;
    void on_disable() override;

private:
    bool loading_ = false;
};

}  // namespace wp
