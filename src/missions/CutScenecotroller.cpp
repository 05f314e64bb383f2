#include "missions/CutScenecotroller.h"

#include "platform/actors/camera_path.h"
#include "platform/engine/game_object.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/button_widget.h"

std::string CutScenecotroller::Key(int level) {
    return "CutScene" + std::to_string(level);
}

void CutScenecotroller::awake() {
    if (wp::GameObject* root = cutscene.get())
        if (auto* path = root->get_component<wp::CameraPath>())
            path->finished.add(this, &CutScenecotroller::SequenceEnded);
}

void CutScenecotroller::on_enable() {
    const std::string key = Key(LevelNo);
    const int seen = wp::Prefs::get_int(key);
    if (seen == 0) {
        wp::log("cutscene1");
        wp::Prefs::set_int(key, 1);
        cutscene->set_active(true);
    } else if (seen == 1) {
        wp::log("cutscene2");
        cutscene->set_active(true);
        invoke("SkipButton", kSkipButtonDelay, [this] { SkipButton(); });
    } else {
        // Only 0 and 1 are ever stored: another value (a damaged store) plays no cut scene,
        // but the level must still be winnable, so its waves start at once.
        wp::log("CutScene key " + key + " holds " + std::to_string(seen) +
                "; no cut scene, the waves start");
        waveManager->set_active(true);
    }
}

void CutScenecotroller::EndCutScene() {
    wp::log("end scene");
    cutscene->set_active(false);
}

void CutScenecotroller::Skip() {
    wp::log("skip button");
    wp::log("skip button");
    cutscene->set_active(false);
    HideSkipButton();
    waveManager->set_active(true);
}

void CutScenecotroller::SkipButton() {
    skipbtn->game_object()->set_active(true);
}

void CutScenecotroller::SequenceEnded() {
    EndCutScene();
    HideSkipButton();
    waveManager->set_active(true);
}

// A skip button still to come would otherwise show over play that has begun.
void CutScenecotroller::HideSkipButton() {
    cancel_invoke("SkipButton");
    if (wp::ButtonWidget* button = skipbtn.get()) button->game_object()->set_active(false);
}
