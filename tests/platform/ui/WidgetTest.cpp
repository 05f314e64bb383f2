// Widgets: fill amounts stay within 0..1; a button's click runs its listeners only while
// it is interactable and running.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"

namespace {

// Sets fill amounts on a bare image and clicks a button attached to an engine object. One button
// serves the whole click test: its first click fills the list of calls, and each later click must
// be refused, leaving that list as it was.
TEST(Widgets, FillAmountsStoreTheNearestBound) {
    wp::ImageWidget image;
    for (const auto& [set, stored] :
         {std::pair{0.4f, 0.4f}, {-0.2f, 0.0f}, {1.7f, 1.0f}, {1.0f, 1.0f}}) {
        image.set_fill_amount(set);
        EXPECT_EQ(image.fill_amount(), stored) << set;
    }
}

TEST(Widgets, AClickRunsListenersOnlyWhenInteractableAndRunning) {
    wp::Engine engine;
    wp::LogCapture log;
    wp::GameObject* o = engine.create_object("Button");
    auto* button = o->add_component<wp::ButtonWidget>();
    std::vector<int> calls;
    button->add_listener([&] { calls.push_back(1); });
    // Placed between two recording listeners, so the 3 after the 1 can only appear if the
    // exception did not end the run.
    button->add_listener([&] { throw std::runtime_error("listener failed"); });
    button->add_listener([&] { calls.push_back(3); });

    EXPECT_TRUE(button->click());
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));  // a failing listener does not stop the others
    EXPECT_TRUE(log.has_error_containing("listener failed"));

    button->set_interactable(false);
    EXPECT_FALSE(button->click());
    // Each condition is restored before the next is broken, so every refusal has a single cause.
    button->set_interactable(true);
    o->set_active(false);
    EXPECT_FALSE(button->click());
    o->set_active(true);
    button->set_enabled(false);
    EXPECT_FALSE(button->click());
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
