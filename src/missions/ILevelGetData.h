// What a level's content tells about its mission: title, description, and the object to
// report back to.
#pragma once

#include <string>

#include "platform/engine/handle.h"

namespace wp {
class GameObject;
}

class ILevelGetData {
public:
    virtual ~ILevelGetData() = default;

    // The mission's title.
    virtual std::string GetMissionData() = 0;
    // The mission's description.
    virtual std::string GetMissionDetails() = 0;
    // Remembers the object to report back to.
    virtual void SetCallBackFunctoion(wp::Handle<wp::GameObject> CallBak) = 0;
};
