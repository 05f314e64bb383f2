#include "platform/ui/scene_loader.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"

namespace wp {
namespace {

// Running loaders, most recently enabled last.
std::vector<SceneLoader*>& running_loaders() {
    static std::vector<SceneLoader*> loaders;
    return loaders;
}

}  // namespace

void SceneLoader::on_enable() {
    running_loaders().push_back(this);
}

void SceneLoader::on_disable() {
    std::erase(running_loaders(), this);
}

SceneLoader* SceneLoader::find() {
    auto& loaders = running_loaders();
    return loaders.empty() ? nullptr : loaders.back();
}

void SceneLoader::load_through_active(std::string_view name) {
    if (SceneLoader* loader = find()) {
        loader->load_scene(name);
        return;
    }
    log("no scene loader in the open scene: '" + std::string(name) + "' is not loaded");
}

void SceneLoader::load_scene(std::string_view name) {
    std::string_view target = name;
    if (std::find(scenes.begin(), scenes.end(), name) == scenes.end()) {
        auto alias = std::find_if(aliases.begin(), aliases.end(),
                                  [name](const auto& a) { return a.first == name; });
        if (alias == aliases.end()) return;
        target = alias->second;
    }
    Engine& engine = Engine::current();
    if (engine.build_index_of(target) < 0) {
        // A name on this list that the build lacks: the engine refuses it with its one error
        // line. The screen stays hidden, since no scene change would ever take it down.
        engine.load_scene(target);
        return;
    }
    if (GameObject* screen = loading_screen.get()) screen->set_active(true);
    loading_ = true;
    engine.load_scene(target);
}

}  // namespace wp
