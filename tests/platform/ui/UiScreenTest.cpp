// The screen layout shared by the renderer, the hit test, the input and the UI dump: the
// 1280×720 reference letterboxed into any window, the topmost interactable button under a
// point, and the player's input turned into a character's wish and button presses.
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/input/player_input.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/ui_dump.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_screen.h"

namespace {

// Builds small widget trees in a fresh engine and checks them through a UiScreen, which maps the
// 1280 x 720 reference to a window of the given size. Buttons count their presses in the test's
// own integers, so a test can tell finding a button from pressing it. PlayerInput gathers keys,
// look and pointer moves, and apply then hands them to the character controller and the buttons.
// InputScript is tested apart, as text turned into timed events.
wp::GameObject* Widget(wp::Engine& engine, const std::string& name, glm::vec2 anchor,
                       glm::vec2 offset, glm::vec2 size, wp::GameObject* parent = nullptr) {
    wp::GameObject* o = engine.create_object(name, parent);
    o->add_component_with<wp::UiLayout>([&](wp::UiLayout& l) {
        // The offset runs from the anchored point of the reference to the widget's centre, for a
        // child too. Anchor {0.5, 0.5}, offset {0, 0} and size {640, 400} cover x 320..960 and y
        // 160..560.
        l.anchor = anchor;
        l.offset = offset;
        l.size = size;
    });
    return o;
}

// Anchored top-left, so the offset is the button's centre in reference pixels: {100, 100} covers x
// 50..150 and y 75..125. The listener keeps a reference to the count, which must therefore outlive
// any press.
wp::ButtonWidget* Button(wp::Engine& engine, const std::string& name, glm::vec2 offset,
                         int& presses) {
    wp::GameObject* o = Widget(engine, name, {0, 0}, offset, {100, 50});
    auto* b = o->add_component<wp::ButtonWidget>();
    b->add_listener([&presses] { ++presses; });
    return b;
}

TEST(UiScreen, TheReferenceIsLetterboxedNeverStretched) {
    struct Case {
        int w, h;
        float scale;
        glm::vec2 origin;
    };
    // The scale is the smaller of width / 1280 and height / 720, and the spare space is halved:
    // 1280 x 1024 gives scale 1 and (1024 - 720) / 2 = 152 above. Sizes below 1 count as 1, so {0,
    // -5} is a 1 x 1 window: scale 1/1280, height 0.5625, and 0.21875 above.
    for (const Case& c :
         {Case{1280, 720, 1.0f, {0, 0}}, Case{1920, 1080, 1.5f, {0, 0}},
          Case{640, 360, 0.5f, {0, 0}}, Case{1280, 1024, 1.0f, {0, 152}},
          Case{2560, 720, 1.0f, {640, 0}}, Case{0, -5, 1.0f / 1280, {0, 0.21875f}}}) {
        const wp::UiScreen s(c.w, c.h);
        EXPECT_FLOAT_EQ(s.scale(), c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(s.area().min.x, c.origin.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(s.area().min.y, c.origin.y, 1e-3) << c.w << "x" << c.h;
        // Both directions must use the same scale and origin. In the 1 x 1 window 300 lands near
        // 0.234, and rounding there comes back 1280 times larger, hence the wider tolerance.
        const glm::vec2 back = s.to_reference(s.to_window({300, 200}));
        EXPECT_NEAR(back.x, 300, 1e-2);
        EXPECT_NEAR(back.y, 200, 1e-2);
    }
    // A widget anchored bottom-right keeps its place inside the letterbox.
    wp::UiLayout layout;
    layout.anchor = {1, 1};
    layout.offset = {-110, -110};
    layout.size = {160, 56};
    const wp::UiRect r = wp::UiScreen(2560, 720).rect_of(layout);
    // The left bar is 640 wide, the centre 110 in from the reference's right edge and half the
    // width 80, which gives 1730. Anchoring to the window's own edge would give 2370.
    EXPECT_FLOAT_EQ(r.min.x, 640 + 1280 - 110 - 80);
    EXPECT_FLOAT_EQ(r.min.y, 720 - 110 - 28);
    EXPECT_FLOAT_EQ(r.size().x, 160);
}

TEST(UiScreen, APressFindsTheTopmostShownInteractableButton) {
    wp::Engine engine;
    int under = 0, over = 0, hidden = 0;
    // The three buttons span x 50..150, 70..170 and 80..180 at the same height, so a press at x
    // 115 lies in all of them and only order and state decide.
    Button(engine, "Under", {100, 100}, under);
    wp::ButtonWidget* top = Button(engine, "Over", {120, 100}, over);
    wp::ButtonWidget* off = Button(engine, "Hidden", {130, 100}, hidden);
    // Made last, this one would win the press if inactive widgets counted.
    off->game_object()->set_active(false);
    const wp::UiScreen screen(1280, 720);

    wp::GameObject* hit = wp::button_at(engine, screen, {115, 100});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Over");  // later in layout order draws on top
    // A button that is not interactable lets the press through to the one beneath instead of
    // swallowing it.
    top->set_interactable(false);
    EXPECT_EQ(wp::button_at(engine, screen, {115, 100})->name(), "Under");
    EXPECT_EQ(wp::button_at(engine, screen, {500, 500}), nullptr);

    EXPECT_FALSE(wp::press_button(engine, "Hidden"));
    EXPECT_TRUE(wp::press_button(engine, "Under"));
    // Exactly one press: the button_at lookups above only find a button and run no listener.
    EXPECT_EQ(under, 1);
    EXPECT_EQ(hidden, 0);
}

// A panel on a higher draw layer stands over widgets made after it, and lifts its own
// buttons with it: a dialog built later never takes a panel button's click.
TEST(UiScreen, AHigherDrawLayerComesAboveLaterWidgetsWithItsChildren) {
    wp::Engine engine;
    wp::GameObject* panel = Widget(engine, "Panel", {0, 0}, {120, 100}, {300, 200});
    // Only the panel's layer is set; Home keeps its default and has to be lifted by its parent.
    panel->get_component<wp::UiLayout>()->draw_layer = 1;
    wp::GameObject* home = Widget(engine, "Home", {0, 0}, {120, 100}, {100, 50}, panel);
    home->add_component<wp::ButtonWidget>();
    int later = 0;
    Button(engine, "LaterDialogButton", {120, 100}, later);
    const wp::UiScreen screen(1280, 720);
    // The list runs from back to front, a parent before its child, so the last entry is the
    // topmost.
    const std::vector<wp::GameObject*> order = wp::active_widgets(engine);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->name(), "LaterDialogButton");
    EXPECT_EQ(order[1]->name(), "Panel");
    EXPECT_EQ(order[2]->name(), "Home");
    // Home and LaterDialogButton cover the same rectangle, so the layer alone settles the hit.
    EXPECT_EQ(wp::button_at(engine, screen, {120, 100}), home);
}

TEST(UiDump, ListsActiveWidgetsInLayoutOrderWithTheirState) {
    wp::Engine engine;
    int presses = 0;
    wp::GameObject* panel = Widget(engine, "Panel", {0.5f, 0.5f}, {0, 0}, {640, 400});
    panel->add_component<wp::ImageWidget>()->set_fill_amount(0.25f);
    // Inactive, so it is left out of the dump, which lists two widgets rather than three.
    Widget(engine, "Hidden", {0, 0}, {0, 0}, {10, 10}, panel)->set_active(false);
    // Unlike in the hit test, a button that cannot be pressed is still listed, with its state.
    Button(engine, "Go", {100, 100}, presses)->set_interactable(false);

    const nlohmann::json dump = nlohmann::json::parse(wp::ui_dump_json(engine, 2560, 720));
    EXPECT_EQ(dump["screen"]["width"], 2560);
    EXPECT_TRUE(dump["camera"].is_null());
    ASSERT_EQ(dump["widgets"].size(), 2u);
    const auto& p = dump["widgets"][0];
    EXPECT_EQ(p["path"], "Panel");
    EXPECT_EQ(p["kind"], "image");
    EXPECT_DOUBLE_EQ(p["fill"].get<double>(), 0.25);
    EXPECT_TRUE(p["interactable"].is_null());
    // Rectangles are x, y, width and height in window pixels: the left bar of 640 plus the panel's
    // own 320.
    EXPECT_EQ(p["rect"], nlohmann::json({640 + 320, 160, 640, 400}));
    const auto& b = dump["widgets"][1];
    EXPECT_EQ(b["kind"], "button");
    EXPECT_EQ(b["interactable"], false);
    // A field that does not apply to the widget's kind is null, not 0 or false.
    EXPECT_TRUE(b["fill"].is_null());
}

TEST(PlayerInput, KeysMoveTheCharacterAndPressTheirButtons) {
    wp::Engine engine;
    auto* controller = engine.create_object("Wolf")->add_component<wp::CharacterController>();
    int jumps = 0, pauses = 0, resumes = 0;
    Button(engine, "JumpButton", {500, 500}, jumps);
    Button(engine, "PauseButton", {600, 500}, pauses);
    wp::ButtonWidget* resume = Button(engine, "ResumeButton", {700, 500}, resumes);
    // Escape chooses by this button: while it is inactive the key goes to PauseButton, and once
    // active to ResumeButton.
    resume->game_object()->set_active(false);

    wp::PlayerInput input;
    input.key_down("W");
    input.key_down("D");
    input.key_down("Shift");
    input.key_down("Space");
    input.key_down("Space");  // a repeat presses nothing again
    input.key_down("Escape");  // no panel is open: pauses
    input.add_look(3.0f);
    input.apply(engine, 0.5f);
    // W and D together would give {1, 1}; the wish is brought to length 1, so a diagonal is no
    // faster than a straight walk.
    EXPECT_NEAR(controller->input().move.x, 0.7071f, 1e-3);
    EXPECT_NEAR(controller->input().move.y, 0.7071f, 1e-3);
    EXPECT_TRUE(controller->input().sprint);
    EXPECT_FLOAT_EQ(controller->input().look_yaw, 6.0f);  // 3 degrees over half a second
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(pauses, 1);

    input.key_up("W");
    input.key_up("D");
    input.key_up("Shift");
    // Without this release the next Escape would count as a repeat and press nothing.
    input.key_up("Escape");
    resume->game_object()->set_active(true);
    input.key_down("Escape");  // the pause panel is open: backs out of it
    input.apply(engine, 0.5f);
    EXPECT_EQ(controller->input().move, glm::vec2(0.0f));
    EXPECT_FALSE(controller->input().sprint);
    EXPECT_EQ(controller->input().look_yaw, 0.0f);  // the turn was handed over once
    EXPECT_EQ(resumes, 1);
    // PauseButton is still active here, so the unchanged count shows that Escape pressed
    // ResumeButton alone.
    EXPECT_EQ(pauses, 1);
}

TEST(PlayerInput, TheStickHoldsWhereTheFingerWentDownAndSprintsAtItsRim) {
    wp::Engine engine;
    auto* controller = engine.create_object("Wolf")->add_component<wp::CharacterController>();
    const wp::UiScreen screen(1280, 720);
    wp::PlayerInput input;
    // No button lies under this point, so the press takes the stick and its centre is set here.
    input.pointer_down(engine, {200, 600}, screen);
    EXPECT_TRUE(input.stick_held());
    // Window y grows downwards while move.y grows forwards, so 40 pixels up give +0.5 and the rim
    // is 80 away.
    input.pointer_move({200, 560}, screen);  // half way up: forward at half speed
    input.apply(engine, 1 / 60.0f);
    EXPECT_NEAR(controller->input().move.y, 0.5f, 1e-4);
    EXPECT_FALSE(controller->input().sprint);
    // 300 pixels up is far beyond the rim; the wish is held to 1 and the sprint starts.
    input.pointer_move({200, 300}, screen);  // past the rim
    input.apply(engine, 1 / 60.0f);
    EXPECT_NEAR(controller->input().move.y, 1.0f, 1e-4);
    EXPECT_TRUE(controller->input().sprint);
    input.pointer_up({200, 300}, screen);
    input.apply(engine, 1 / 60.0f);
    EXPECT_FALSE(input.stick_held());
    EXPECT_EQ(controller->input().move, glm::vec2(0.0f));
}

TEST(InputScript, ReadsTimedEventsAndNamesTheBadLine) {
    wp::InputScript script;
    std::string error;
    // The comment line and the blank line yield no events, and two events may share a time.
    ASSERT_TRUE(
        script.parse("# walk then click\n0.5 down W\n\n1 click 60 140\n1 look -90\n"
                     "2 up W\n",
                     &error))
        << error;
    EXPECT_TRUE(script.take_due(0.4).empty());
    // Events due exactly at the given time are included, in script order: one from 0.5 and two
    // from 1.
    const auto first = script.take_due(1.0);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].key, "W");
    EXPECT_EQ(first[1].kind, wp::InputEvent::Kind::Click);
    EXPECT_EQ(first[1].point, glm::vec2(60, 140));
    EXPECT_FLOAT_EQ(first[2].degrees, -90);
    // Taken events leave the script, so only the release of W at 2 remains.
    EXPECT_EQ(script.take_due(5).size(), 1u);

    // Messages are compared word for word, and their line numbers count from 1.
    for (const auto& [text, message] : std::vector<std::pair<const char*, const char*>>{
             {"1 down W\n0.5 up W\n", "line 2: times must not decrease"},
             {"1 down F13\n", "line 1: unknown key 'F13'"},
             {"-1 down W\n", "line 1: the time must be >= 0"},
             {"86400.5 down W\n", "line 1: the time must be at most 86400 seconds (a day)"},
             {"1 jump\n", "line 1: unknown event 'jump'"},
             {"1 click 5\n", "line 1: click needs x and y"},
             {"soon down W\n", "line 1: expected a time in seconds"},
             {"1 up W now\n", "line 1: unexpected 'now'"}}) {
        EXPECT_FALSE(script.parse(text, &error)) << text;
        EXPECT_EQ(error, message) << text;
        // A failed parse keeps nothing, not even the good lines before the bad one, such as "1
        // down W" in the first case.
        EXPECT_TRUE(script.empty());
    }
}

}  // namespace
