// A level's mission texts, on the level's root: the title and description that the quest
// starter puts on the HUD and into the quest dialog.
#pragma once

#include <string>
#include <utility>

#include "missions/ILevelGetData.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class LevelFightManager : public wp::Component, public ILevelGetData {
public:
    std::string Mission = "Robbery";
    std::string MissionDetails;

    std::string GetMissionData() override { return Mission; }
    std::string GetMissionDetails() override { return MissionDetails; }
    void SetCallBackFunctoion(wp::Handle<wp::GameObject> CallBak) override {
        CallBack = std::move(CallBak);
    }

private:
    wp::Handle<wp::GameObject> CallBack;
};
