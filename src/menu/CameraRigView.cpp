#include "menu/CameraRigView.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

void CameraRigView::on_enable() {
    wp::GameObject* rig = game_object();
    const auto other_camera = [rig](const wp::GameObject& o) {
        return &o != rig && o.compare_tag("MainCamera");
    };
    while (wp::GameObject* camera = rig->scene()->find_first(other_camera, true)) {
        camera->set_active(false);
        steppedAside.emplace_back(camera);
    }
}

void CameraRigView::on_disable() {
    // A closing scene takes every camera with it; only a rig switched off hands the view back.
    if (wp::Engine::exists() && !wp::Engine::current().tearing_down())
        for (const auto& camera : steppedAside)
            if (camera) camera->set_active(true);
    steppedAside.clear();
}
