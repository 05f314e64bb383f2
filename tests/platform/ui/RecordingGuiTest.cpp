// The recording panel interface: it records the controls and plays the answers back once.
#include <gtest/gtest.h>

#include "platform/ui/recording_gui.h"

namespace {

TEST(RecordingGui, RecordsTheControlsAndPlaysTheAnswersOnce) {
    wp::RecordingGui gui;
    gui.drag_scrollbar(1, 7);
    gui.set_toggle("On", false);
    gui.press_button("Go");
    gui.label("a");
    EXPECT_FLOAT_EQ(gui.horizontal_scrollbar(0.5f, 0.1f, 0, 1, 200), 0.5f);
    EXPECT_FLOAT_EQ(gui.horizontal_scrollbar(0.5f, 0.1f, 0, 5, 200), 5);  // held to the range
    EXPECT_FALSE(gui.toggle(true, "On"));
    EXPECT_TRUE(gui.button("Go"));
    EXPECT_EQ(gui.calls().size(), 5u);
    gui.begin_frame();
    EXPECT_TRUE(gui.calls().empty());
    EXPECT_FLOAT_EQ(gui.horizontal_scrollbar(0.5f, 0.1f, 0, 1, 200), 0.5f);
    EXPECT_FLOAT_EQ(gui.horizontal_scrollbar(0.5f, 0.1f, 0, 1, 200), 0.5f);
    EXPECT_TRUE(gui.toggle(true, "On"));
    EXPECT_FALSE(gui.button("Go"));
}

}  // namespace
