/*
 * Turns stored progress into the state of the level buttons and their marks, and stores the
 * player's choice. Each enable runs OnMode, which locks every level before opening the playable
 * ones, so nothing stays from an earlier showing. Selected passes no level itself: the choice
 * travels through the key LevelButton writes.
 */
#include "menu/LevelUnlocker.h"

#include <string>

#include "core/LevelProgress.h"
#include "core/SceneTable.h"
#include "platform/store/debug_log.h"
#include "platform/store/prefs.h"
#include "platform/ui/scene_loader.h"

wp::StaticRef<LevelUnlocker> LevelUnlocker::instance;

namespace {

template <class T>
void SetActiveAt(const std::vector<wp::Handle<T>>& list, std::size_t i, bool active) {
    // The mark lists may be shorter than LevelBtn or hold empty handles; such entries are skipped.
    if (i < list.size() && list[i]) list[i]->set_active(active);
}

}  // namespace

void LevelUnlocker::awake() {
    instance = this;
}

void LevelUnlocker::on_enable() {
    OnMode();
}

void LevelUnlocker::OnMode() {
    // Must come before the read below, so that PlayableLevels holds the corrected value.
    if (!LevelBtn.empty()) LevelProgress::KeepWithinLevels(static_cast<int>(LevelBtn.size()));
    PlayableLevels = LevelProgress::CompletedLevels();
    wp::log("PlayableLevels:" + std::to_string(PlayableLevels));
    for (const auto& button : LevelBtn)
        if (button) button->set_interactable(false);
    for (const auto& star : Stars)
        if (star) star->set_active(true);
    for (const auto& star : goldStars)
        if (star) star->set_active(false);
    const bool all_won = LevelProgress::CampaignComplete();
    // Every level won: every level stays playable, whatever a damaged store says.
    const std::size_t playable =
        all_won ? LevelBtn.size() : static_cast<std::size_t>(PlayableLevels);
    // The bound is inclusive: with playable at 2, buttons 0, 1 and 2 open.
    for (std::size_t i = 0; i < LevelBtn.size() && i <= playable; ++i) {
        if (!LevelBtn[i]) continue;
        LevelBtn[i]->set_interactable(true);
        SetActiveAt(Stars, i, false);
        SetActiveAt(goldStars, i, true);
        wp::log(LevelBtn[i]->game_object()->name() + " on mode");
    }
    // Strict here, unlike above: with playable at 2, levels 0 and 1 are won while 2 is merely
    // open.
    for (std::size_t i = 0; i < wonMarks.size(); ++i)
        SetActiveAt(wonMarks, i, all_won || i < playable);
}

void LevelUnlocker::LevelButton(int levelindex) {
    for (const auto& h : hover)
        if (h) h->set_active(false);
    if (levelindex >= 0) SetActiveAt(hover, static_cast<std::size_t>(levelindex), true);
    if (selectedbtn) selectedbtn->game_object()->set_active(true);
    wp::Prefs::set_int(LevelProgress::kCurrentLevel, levelindex);
}

void LevelUnlocker::Selected() {
    wp::SceneLoader::load_through_active(SceneTable::GamePlay);
}
