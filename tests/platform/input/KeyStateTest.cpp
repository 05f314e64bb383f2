// Key presses: a press counts for one frame, a held key (or its repeat) is no new press.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/key_state.h"

namespace {

TEST(KeyState, APressCountsForOneFrameAndAHeldKeyIsNoNewPress) {
    wp::Engine engine;
    wp::KeyState::key_down("F4");
    engine.run_frame(0.1);
    EXPECT_TRUE(wp::KeyState::pressed("f4"));
    EXPECT_TRUE(wp::KeyState::held("F4"));
    wp::KeyState::key_down("f4");  // a key repeat
    engine.run_frame(0.1);
    EXPECT_FALSE(wp::KeyState::pressed("f4"));
    EXPECT_TRUE(wp::KeyState::held("f4"));
    wp::KeyState::key_up("F4");
    EXPECT_FALSE(wp::KeyState::held("f4"));
}

}  // namespace
