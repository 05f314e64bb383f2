#include "missions/itsmanager.h"

#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/store/debug_log.h"

// One boss per enabling: creating one every frame while enabled would flood the level.
void itsmanager::on_enable() {
    const wp::ObjectTemplate* boss = wp::Resources::load(BossPath);
    if (boss == nullptr) {
        wp::log_error(std::string("the boss template '") + BossPath + "' cannot be loaded");
        return;
    }
    wp::Engine::current().instantiate(*boss, glm::vec3(0.0f))->set_active(true);
    ++bosses_;
}
