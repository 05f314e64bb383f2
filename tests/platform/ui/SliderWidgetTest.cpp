// The slider: its value stays within 0 .. maximum, and the UI dump reports both.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/ui/slider_widget.h"
#include "platform/ui/ui_dump.h"
#include "platform/ui/ui_layout.h"

namespace {

// Drives a bare slider through its setters and reads it back, so each check rests on the maximum
// set before it. The second test puts a slider on an engine object and reads its numbers from the
// dump's JSON.
TEST(SliderWidget, ValuesStoreTheNearestBoundOfZeroToTheMaximum) {
    wp::SliderWidget slider;
    slider.set_max_value(80);
    for (const auto& [set, stored] : {std::pair{30.0f, 30.0f}, {-5.0f, 0.0f}, {120.0f, 80.0f}}) {
        slider.set_value(set);
        EXPECT_EQ(slider.value(), stored) << set;
    }
    // The loop's last case left the value at 80 of 80, a full bar.
    EXPECT_EQ(slider.fraction(), 1.0f);
    slider.set_max_value(50);  // a lower maximum brings the value under it
    EXPECT_EQ(slider.value(), 50);
    slider.set_max_value(-3);
    // A negative maximum is stored as 0, which pulls the value down from 50 to 0 as well.
    EXPECT_EQ(slider.max_value(), 0);
    EXPECT_EQ(slider.fraction(), 0);  // no division by a maximum of 0
}

TEST(SliderWidget, TheUiDumpReportsItsValueAndMaximum) {
    wp::Engine engine;
    wp::GameObject* o = engine.create_object("HealthBar");
    o->add_component<wp::UiLayout>();
    auto* slider = o->add_component<wp::SliderWidget>();
    slider->set_max_value(80);
    slider->set_value(20);
    // A widget without a slider still gets both keys, as null, so a reader can tell "no slider"
    // from a value of 0.
    engine.create_object("Plain")->add_component<wp::UiLayout>();

    const nlohmann::json dump = nlohmann::json::parse(wp::ui_dump_json(engine, 1280, 720));
    ASSERT_EQ(dump["widgets"].size(), 2u);
    const auto& s = dump["widgets"][0];
    EXPECT_EQ(s["kind"], "slider");
    EXPECT_DOUBLE_EQ(s["value"].get<double>(), 20);
    EXPECT_DOUBLE_EQ(s["max"].get<double>(), 80);
    EXPECT_TRUE(dump["widgets"][1]["value"].is_null());
    EXPECT_TRUE(dump["widgets"][1]["max"].is_null());
}

}  // namespace
