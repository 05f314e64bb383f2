// The win panel's buttons: the next level and a replay of this one. Progress lives in the
// stored settings (LevelProgress): "CurrentLevsls" (the level to play), "CompleteLevels" (the
// highest playable level) and "CampaignComplete".
//
// The panel says where Next leads as it opens. After the newest playable level Next plays
// the next one; after an earlier level (picked again on the map) it leads to the level map,
// as the level after it is already open there; after the last level the panel reads
// "CAMPAIGN COMPLETE" and Next leads to the level map, where every level shows as won.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/text_widget.h"

class LevelComplete : public wp::Component {
public:
    // What Next does from this panel.
    enum class NextStep { NextLevel, LevelMap, CampaignComplete };

    static constexpr const char* kCampaignTitle = "CAMPAIGN COMPLETE";
    static constexpr const char* kCampaignLine = "Every level is won. The wild is yours!";

    int levelCount = 1;  // the shipped levels, counted by the scene's builder
    wp::Handle<wp::TextWidget> title;  // the panel's title
    wp::Handle<wp::TextWidget> campaignLine;  // shown only when the campaign is complete
    wp::Handle<wp::ButtonWidget> nextButton;

    // Titles the panel and names Next for where it leads.
    void on_enable() override;

    // After winning the newest playable level ("CurrentLevsls" equals "CompleteLevels") both
    // go up by one, with the line "CompleteLevels1" and the new value, and "GamePlay" loads
    // the next level. After the last level the campaign is complete (the line "campaign
    // complete"; both keys stay on the last level) and after an earlier level nothing is
    // stored: either way the main menu opens on the level map.
    void Next();
    // The line "restart"; the played level's root is shown and "GamePlay" loads again.
    void Restart();

    NextStep Step() const;

private:
    // The win panel stops play; the next scene must open running.
    static void LoadGamePlay();
    static void LoadLevelMap();
};
