// A level's opening cut scene. The first play runs it in full, with no way to skip; later
// plays offer a skip button after three seconds. Whether it has been seen is stored per
// level under "CutScene" + LevelNo (0 or missing: never, 1: seen); the key is written when
// the cut scene starts, so leaving during the first showing still counts as seen.
//
// The waves start when the cut scene is skipped and also when its sequence plays to the
// end (SequenceEnded): otherwise a first play, which offers no skip, could never start them.
// When the cut scene's root carries a CameraPath, the controller listens to its end itself.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace wp {
class ButtonWidget;
}

class CutScenecotroller : public wp::Component {
public:
    static constexpr double kSkipButtonDelay = 3.0;  // [Units: s]

    wp::Handle<wp::GameObject> cutscene;  // the cut scene's root; playing while active
    wp::Handle<wp::GameObject> waveManager;  // the object carrying the level's wave manager
    int LevelNo = 0;
    wp::Handle<wp::ButtonWidget> skipbtn;

    // "CutScene" followed by the level number.
    static std::string Key(int level);

    void awake() override;
    void on_enable() override;
    // Hides the cut scene; the waves are left as they are.
    void EndCutScene();
    // Hides the cut scene and the skip button and starts the waves.
    void Skip();
    // Shows the skip button.
    void SkipButton();
    // The end of the cut scene's own sequence: hides it and the skip button (and a skip
    // button still to come) and starts the waves.
    void SequenceEnded();

private:
    void HideSkipButton();
};
