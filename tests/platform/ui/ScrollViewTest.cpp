// Scrolling lists: widgets under a ScrollView are placed moved up by its scroll and cut to
// its viewport, for the renderer, the hit test, the UI dump and the pointer alike.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/input/player_input.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_dump.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_screen.h"

namespace {

wp::GameObject* Widget(wp::Engine& engine, wp::GameObject* parent, const std::string& name,
                       glm::vec2 centre, glm::vec2 size) {
    wp::GameObject* o = engine.create_object(name, parent);
    o->add_component_with<wp::UiLayout>([&](wp::UiLayout& l) {
        l.anchor = {0, 0};
        l.offset = centre;
        l.size = size;
    });
    return o;
}

// A viewport 400 x 300 at reference (200..600, 100..400) over five rows of 100 (each a
// button 380 x 80 centred in its row), scrolled by `scroll`.
struct ListScene {
    wp::Engine engine;
    wp::ScrollView* view = nullptr;
    std::vector<wp::GameObject*> rows;
    std::vector<int> presses = std::vector<int>(5, 0);

    explicit ListScene(float scroll = 0) {
        wp::GameObject* list = Widget(engine, nullptr, "List", {400, 250}, {400, 300});
        view = list->add_component<wp::ScrollView>();
        view->content_height = 500;
        for (int i = 0; i < 5; ++i) {
            wp::GameObject* row = Widget(engine, list, "Row" + std::to_string(i),
                                         {400, 150 + 100 * static_cast<float>(i)}, {380, 80});
            row->add_component<wp::ButtonWidget>()->add_listener([this, i] { ++presses[i]; });
            rows.push_back(row);
        }
        view->scroll_by(scroll, 300);
    }
};

// Rows at scroll 130 on a half-size window (scale 0.5): row i's centre is at reference
// 150 + 100 i - 130, the viewport 100..400.
TEST(ScrollView, RowsMoveUpByTheScrollAndAreCutToTheViewport) {
    ListScene scene(130);
    const wp::UiScreen screen(640, 360);
    struct Case {
        int row;
        float top, bottom;  // reference y of the moved row
        bool visible;
    };
    for (const Case& c : {Case{0, -20, 60, false},  // wholly above the viewport
                          Case{1, 80, 160, true},  // its top cut off
                          Case{2, 180, 260, true}, Case{4, 380, 460, true},  // its bottom cut
                          Case{3, 280, 360, true}}) {
        const wp::UiPlacement p = screen.place(*scene.rows[static_cast<size_t>(c.row)]);
        EXPECT_FLOAT_EQ(p.rect.min.y, c.top * 0.5f) << c.row;
        EXPECT_FLOAT_EQ(p.rect.max.y, c.bottom * 0.5f) << c.row;
        EXPECT_FLOAT_EQ(p.rect.min.x, 210 * 0.5f) << c.row;  // only up and down
        ASSERT_TRUE(p.clipped) << c.row;
        EXPECT_FLOAT_EQ(p.clip.min.y, 100 * 0.5f);
        EXPECT_FLOAT_EQ(p.clip.max.y, 400 * 0.5f);
        EXPECT_EQ(p.visible(), c.visible) << c.row;
    }
    // The viewport itself does not move with its own scroll, nor is it clipped.
    const wp::UiPlacement list = screen.place(*scene.view->game_object());
    EXPECT_FALSE(list.clipped);
    EXPECT_FLOAT_EQ(list.rect.min.y, 50);
    // A disabled view neither moves nor cuts its rows.
    scene.view->set_enabled(false);
    EXPECT_FALSE(screen.place(*scene.rows[0]).clipped);
    EXPECT_FLOAT_EQ(screen.place(*scene.rows[0]).rect.min.y, 110 * 0.5f);
}

// A list inside a scrolled panel: the inner viewport moves with the outer scroll, and its
// rows add both scrolls and are cut to both viewports.
TEST(ScrollView, NestedViewsAddTheirScrollsAndIntersectTheirViewports) {
    wp::Engine engine;
    wp::GameObject* outer = Widget(engine, nullptr, "Outer", {400, 300}, {600, 400});  // 100..500
    auto* outer_view = outer->add_component<wp::ScrollView>();
    outer_view->content_height = 1000;
    outer_view->scroll_by(50, 400);
    wp::GameObject* inner = Widget(engine, outer, "Inner", {400, 200}, {300, 200});  // 100..300
    auto* inner_view = inner->add_component<wp::ScrollView>();
    inner_view->content_height = 600;
    inner_view->scroll_by(30, 200);
    wp::GameObject* row = Widget(engine, inner, "Row", {400, 150}, {280, 60});  // 120..180

    const wp::UiScreen screen(1280, 720);
    const wp::UiPlacement in = screen.place(*inner);
    EXPECT_FLOAT_EQ(in.rect.min.y, 50);  // moved by the outer scroll alone
    EXPECT_FLOAT_EQ(in.clip.min.y, 100);
    const wp::UiPlacement r = screen.place(*row);
    EXPECT_FLOAT_EQ(r.rect.min.y, 120 - 50 - 30);
    // Inner viewport 50..250 within the outer 100..500.
    EXPECT_FLOAT_EQ(r.clip.min.y, 100);
    EXPECT_FLOAT_EQ(r.clip.max.y, 250);
    EXPECT_FALSE(r.visible());  // 40..100 ends where the outer viewport begins
    inner_view->scroll_by(-30, 200);
    EXPECT_TRUE(screen.place(*row).visible());
}

TEST(ScrollView, APressHitsOnlyTheShownPartOfAScrolledButton) {
    ListScene scene(130);
    const wp::UiScreen screen(1280, 720);
    struct Case {
        glm::vec2 at;
        const char* hit;  // nullptr: no button
    };
    for (const Case& c : {Case{{400, 120}, "Row1"},  // row 1's shown part
                          Case{{400, 90}, nullptr},  // row 1's cut-off top
                          Case{{400, 20}, nullptr},  // where row 0 now sits, above the view
                          Case{{400, 150}, "Row1"},  // where row 0 was before the scroll
                          Case{{400, 395}, "Row4"}, Case{{400, 420}, nullptr}}) {
        wp::GameObject* b = wp::button_at(scene.engine, screen, c.at);
        EXPECT_EQ(b != nullptr ? b->name() : "none", c.hit != nullptr ? c.hit : "none")
            << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(wp::scroll_view_at(scene.engine, screen, {400, 120}), scene.view);
    EXPECT_EQ(wp::scroll_view_at(scene.engine, screen, {400, 420}), nullptr);
}

TEST(ScrollView, TheDumpGivesMovedRectanglesTheirViewportAndWhetherTheyShow) {
    ListScene scene(130);
    const nlohmann::json dump = nlohmann::json::parse(wp::ui_dump_json(scene.engine, 1280, 720));
    const auto& widgets = dump["widgets"];
    ASSERT_EQ(widgets.size(), 6u);  // the rows scrolled out stay listed
    EXPECT_EQ(widgets[0]["path"], "List");
    EXPECT_TRUE(widgets[0]["clip"].is_null());
    EXPECT_EQ(widgets[0]["visible"], true);
    EXPECT_EQ(widgets[1]["path"], "List/Row0");
    EXPECT_EQ(widgets[1]["rect"], nlohmann::json({210, -20, 380, 80}));
    EXPECT_EQ(widgets[1]["clip"], nlohmann::json({200, 100, 400, 300}));
    EXPECT_EQ(widgets[1]["visible"], false);
    EXPECT_EQ(widgets[2]["visible"], true);
}

TEST(ScrollView, TheWheelOverAListScrollsItWithinItsContent) {
    ListScene scene;
    const wp::UiScreen screen(640, 360);  // window pixels are half reference pixels
    wp::PlayerInput input;
    input.wheel(scene.engine, {200, 125}, screen, -2);  // towards the player: down the list
    EXPECT_FLOAT_EQ(scene.view->scroll(), 2 * wp::ScrollView::kWheelStep);
    input.wheel(scene.engine, {200, 125}, screen, -100);
    EXPECT_FLOAT_EQ(scene.view->scroll(), 200);  // content 500 less the viewport's 300
    input.wheel(scene.engine, {200, 125}, screen, 0.5f);  // half a notch back up
    EXPECT_FLOAT_EQ(scene.view->scroll(), 180);
    input.wheel(scene.engine, {20, 20}, screen, 3);  // beside the list: the camera zooms
    EXPECT_FLOAT_EQ(scene.view->scroll(), 180);
}

TEST(ScrollView, ADragScrollsTheListAndAShortPressPressesTheEntryOnRelease) {
    ListScene scene;
    const wp::UiScreen screen(1280, 720);
    wp::PlayerInput input;
    // A drag that starts on row 1 scrolls with the pointer and presses nothing.
    input.pointer_down(scene.engine, {400, 250}, screen);
    input.pointer_move({400, 200}, screen);
    input.pointer_move({400, 130}, screen);
    input.pointer_up({400, 130}, screen);
    EXPECT_FLOAT_EQ(scene.view->scroll(), 120);
    EXPECT_EQ(scene.presses, std::vector<int>(5, 0));
    // A press that hardly moves presses the entry under it, once it is let go.
    input.pointer_down(scene.engine, {400, 150}, screen);  // row 1 at 90..170 now
    EXPECT_EQ(scene.presses[1], 0);
    input.pointer_move({403, 153}, screen);
    input.pointer_up({403, 153}, screen);
    EXPECT_EQ(scene.presses, std::vector<int>({0, 1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(scene.view->scroll(), 117);
    // A button standing over the list, not one of its entries, takes its press at once.
    int over = 0;
    wp::GameObject* close = Widget(scene.engine, nullptr, "Close", {400, 300}, {60, 60});
    close->get_component<wp::UiLayout>()->draw_layer = 1;
    close->add_component<wp::ButtonWidget>()->add_listener([&over] { ++over; });
    input.pointer_down(scene.engine, {400, 300}, screen);
    EXPECT_EQ(over, 1);
    input.pointer_move({400, 200}, screen);
    input.pointer_up({400, 200}, screen);
    EXPECT_FLOAT_EQ(scene.view->scroll(), 117);
}

// Scripts drive the wheel and drags as the window does.
TEST(ScrollView, ScriptsTurnTheWheelAndDrag) {
    ListScene scene;
    const wp::UiScreen screen(1280, 720);
    wp::PlayerInput input;
    wp::InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.parse("1 wheel 400 250 -1\n2 drag 400 300 400 250\n3 click 400 160\n", &error))
        << error;
    for (const wp::InputEvent& e : script.take_due(3))
        wp::InputScript::deliver(e, input, scene.engine, screen);
    EXPECT_FLOAT_EQ(scene.view->scroll(), 90);
    EXPECT_EQ(scene.presses, std::vector<int>({0, 1, 0, 0, 0}));  // row 1 is at 120..200

    for (const auto& [text, message] : std::vector<std::pair<const char*, const char*>>{
             {"1 wheel 5 5\n", "line 1: wheel needs x, y and notches"},
             {"1 wheel 5 5 nan\n", "line 1: wheel needs x, y and notches"},
             {"1 drag 1 2 3\n", "line 1: drag needs x0, y0, x1 and y1"}}) {
        EXPECT_FALSE(script.parse(text, &error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

}  // namespace
