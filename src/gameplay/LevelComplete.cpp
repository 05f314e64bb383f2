#include "gameplay/LevelComplete.h"

#include <climits>
#include <string>

#include "core/LevelInPlay.h"
#include "core/LevelProgress.h"
#include "core/MenuEntry.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/scene_loader.h"

LevelComplete::NextStep LevelComplete::Step() const {
    const int current = wp::Prefs::get_int(LevelProgress::kCurrentLevel);
    const int complete = LevelProgress::CompletedLevels();
    // At or past the last level: a store from before the ending may hold one past it.
    if (current >= levelCount - 1) return NextStep::CampaignComplete;
    return current == complete ? NextStep::NextLevel : NextStep::LevelMap;
}

void LevelComplete::on_enable() {
    const NextStep step = Step();
    const bool ending = step == NextStep::CampaignComplete;
    if (title) title->set_text(ending ? kCampaignTitle : "MISSION PASSED");
    if (campaignLine) campaignLine->game_object()->set_active(ending);
    if (nextButton) nextButton->label = step == NextStep::NextLevel ? "Next" : "Level map";
}

void LevelComplete::Next() {
    switch (Step()) {
        case NextStep::NextLevel: {
            const int complete = LevelProgress::CompletedLevels();
            wp::Prefs::set_int(LevelProgress::kCompleteLevels, complete + 1);
            wp::Prefs::set_int(LevelProgress::kCurrentLevel, complete + 1);
            wp::log("CompleteLevels1" + std::to_string(complete + 1));
            wp::Prefs::save();  // a won level stays won if the app goes before the next save
            LoadGamePlay();
            return;
        }
        case NextStep::CampaignComplete:
            LevelProgress::CompleteCampaign(levelCount);
            wp::log("campaign complete");
            LoadLevelMap();
            return;
        case NextStep::LevelMap:
            // An earlier level won again: the keys stay, and the level after it is already
            // open on the map.
            LoadLevelMap();
            return;
    }
}

void LevelComplete::Restart() {
    wp::log("restart");
    LevelInPlay::ShowSelected();
    LoadGamePlay();
}

void LevelComplete::LoadGamePlay() {
    wp::Engine::current().set_time_scale(1);
    wp::SceneLoader::load_through_active(SceneTable::GamePlay);
}

void LevelComplete::LoadLevelMap() {
    wp::Engine::current().set_time_scale(1);
    MenuEntry::openLevelMap = true;
    wp::SceneLoader::load_through_active(SceneTable::MainMenu);
}
