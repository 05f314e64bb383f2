// The autoplay bot when its character falls: it takes the first revive video of the level
// and, falling again, the continue video after declining the revive; the third time it
// declines both and retries the level from the fail panel. Played in the real play scene, every act
// of the bot going through the player's input; only the falls are the test's doing.
#include <gtest/gtest.h>

#include <vector>

#include "autoplay/Autoplay.h"
#include "autoplay/AutoplayEyes.h"
#include "platform/input/player_input.h"
#include "platform/ui/ui_screen.h"
#include "support/PlayScene.h"

namespace {

class AutoplayOffers : public PlayScene {
protected:
    AutoplayOffers() {
        hold_waves_back = false;
        // The last level: its fight outlasts the test.
        before_first_frame = [] { wp::Prefs::set_int("CurrentLevsls", 4); };
    }

    // Frames with the bot playing, until `done` holds or `seconds` of real time are over.
    bool Play(const std::function<bool()>& done, double seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
            bot.before_step(engine(), input, screen);
            input.apply(engine(), static_cast<float>(kFrame));
            run->frame(kFrame);
            if (done()) return true;
        }
        return false;
    }
    int Lines(std::string_view text) const {
        int n = 0;
        for (const auto& line : log.lines()) n += line.text == text ? 1 : 0;
        return n;
    }
    bool Shown(const char* name) {
        wp::GameObject* o = engine().active_scene()->find_object(name);
        return o != nullptr && o->active_in_hierarchy();
    }
    // The character of the opening now (a retry makes a new one).
    wp::CharacterController* Character() {
        return PlayerManager::Instance.alive() && PlayerManager::Instance->CurrentPlayer
                   ? PlayerManager::Instance->CurrentPlayer
                         ->get_component<wp::CharacterController>()
                   : nullptr;
    }

    std::vector<AutoplayLevelResult> results;
    Autoplay bot{{}, [this](const AutoplayLevelResult& r) { results.push_back(r); }};
    wp::PlayerInput input;
    wp::UiScreen screen{1280, 720};
};

TEST_F(AutoplayOffers, TakesOneVideoPerOfferThenDeclinesAndRetries) {
    Open("GamePlay", 4);
    // Long enough for the rewarded video to have loaded, as it has in a played level.
    Play([] { return false; }, 15);
    auto fall = [&] {
        controller().damage(controller().health());
        // Back on its feet with no video up for a second (a video starts a few frames
        // after its press), or given up.
        int steady = 0;
        return Play(
            [&] {
                steady =
                    !controller().is_dead() && !AutoplayEyes::full_screen_ad_up() ? steady + 1 : 0;
                return steady >= 60 || Shown("FailPanel");
            },
            40);
    };

    ASSERT_TRUE(fall());
    EXPECT_FALSE(controller().is_dead()) << "the revive video was not taken";
    EXPECT_EQ(Lines("Showing Rewarded Ad"), 1);

    ASSERT_TRUE(fall());
    EXPECT_FALSE(controller().is_dead()) << "the continue video was not taken";
    EXPECT_EQ(Lines("Showing Rewarded Ad"), 2);

    ASSERT_TRUE(fall());
    EXPECT_TRUE(Shown("FailPanel")) << "both offers were taken a second time";
    EXPECT_EQ(Lines("Showing Rewarded Ad"), 2);

    const GameplayManger* failed = GameplayManger::Instance.get();
    ASSERT_TRUE(Play(
        [&] {
            return GameplayManger::Instance.alive() && GameplayManger::Instance.get() != failed;
        },
        30))
        << "the bot did not retry from the fail panel";
    EXPECT_TRUE(results.empty()) << "a level result before the level ended";
}

}  // namespace
