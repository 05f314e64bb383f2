// The input journal and the replay file: every call that brings the player's input is
// reported once and plays back to the same game; the file reads back what it wrote and
// refuses a bad line by its number.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"
#include "platform/input/input_journal.h"
#include "platform/input/key_state.h"
#include "platform/input/player_input.h"
#include "platform/input/replay_file.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_screen.h"
#include "support/TempFolder.h"

namespace {

using Kind = wp::JournalEvent::Kind;

// Keeps the reported events in memory. Constructing one makes it the journal in use, and
// destroying one leaves no journal set, whatever was set before it. A second Collector made while
// the first still lives takes over the reports.
struct Collector : wp::InputJournal {
    Collector() { wp::set_input_journal(this); }
    ~Collector() override { wp::set_input_journal(nullptr); }
    void report(wp::JournalEvent e) override {
        // The collector's own frame number replaces whatever the caller filled in. Left at 0, it
        // lets two recordings be compared with ==.
        e.frame = frame;
        events.push_back(std::move(e));
    }
    uint64_t frame = 0;
    std::vector<wp::JournalEvent> events;
};

std::vector<Kind> Kinds(const std::vector<wp::JournalEvent>& events) {
    std::vector<Kind> kinds;
    kinds.reserve(events.size());
    for (const wp::JournalEvent& e : events) kinds.push_back(e.kind);
    return kinds;
}

// A game with a jump button at the top left and a character; counts the jumps.
struct Game {
    // The listener below keeps `this`, so a Game must stay where it was built and must not be
    // copied. The member initialisers run before this body, so the controller set here is not
    // reset to null.
    Game() {
        controller = engine.create_object("Wolf")->add_component<wp::CharacterController>();
        wp::GameObject* o = engine.create_object("JumpButton");
        o->add_component_with<wp::UiLayout>([](wp::UiLayout& l) {
            l.anchor = {0, 0};
            l.offset = {100, 100};
            l.size = {100, 50};
        });
        o->add_component<wp::ButtonWidget>()->add_listener([this] { ++jumps; });
    }
    wp::Engine engine;
    wp::CharacterController* controller = nullptr;
    int jumps = 0;
};

// What the player does in one frame, at a window twice the reference size.
void Play(Game& game, wp::PlayerInput& input) {
    // The points below are in this window's pixels: {200, 200} here is {100, 100} at the reference
    // size, which is the button's offset.
    const wp::UiScreen big(2560, 1440);
    input.key_down("W");
    input.pointer_down(game.engine, {200, 200}, big);  // the jump button
    input.pointer_up({200, 200}, big);
    input.tap(game.engine, {200, 200}, big);  // a second finger on it
    input.pointer_down(game.engine, {1800, 400}, big);  // a drag: turns the camera
    input.pointer_move({1900, 400}, big);
    input.pointer_up({1900, 420}, big);
    input.wheel(game.engine, {1800, 400}, big, 1.5f);
    input.set_controller_move({0.25f, -0.5f});
    input.set_controller_move({0.25f, -0.5f});  // unchanged: not reported again
    input.set_controller_look(0);  // unchanged from the start
    input.set_controller_sprint(true);
    input.add_look(-7.25f);
    input.press("JumpButton|");
    // These are static calls that do not pass through the PlayerInput, yet they report to the same
    // journal, in sequence with the rest.
    wp::KeyState::key_down("F3");
    wp::KeyState::key_up("F3");
    wp::KeyState::release_all();
    // Hands the gathered input to the character. It is not reported itself, so whoever replays the
    // events has to make this call too, with the same step.
    input.apply(game.engine, 1 / 60.0f);
}

TEST(InputJournal, EachCallIsReportedOnceAndPlaysBackToTheSameGame) {
    // Declared outside the block so that the events outlive the first game, which is gone before
    // the second engine is built.
    Collector recorded;
    wp::CharacterInput first;
    int first_jumps = 0;
    {
        Game game;
        wp::PlayerInput input;
        Play(game, input);
        first = game.controller->input();
        first_jumps = game.jumps;
    }
    // A drag's move and release report themselves only, not the turn or a press they make.
    EXPECT_EQ(Kinds(recorded.events),
              (std::vector<Kind>{Kind::KeyDown, Kind::PointerDown, Kind::PointerUp, Kind::Tap,
                                 Kind::PointerDown, Kind::PointerMove, Kind::PointerUp, Kind::Wheel,
                                 Kind::PadMove, Kind::PadSprint, Kind::Look, Kind::Press,
                                 Kind::StateDown, Kind::StateUp, Kind::StateReleaseAll}));
    EXPECT_EQ(first_jumps, 3);  // the pointer, the second finger and the press

    const std::vector<wp::JournalEvent> events = recorded.events;
    // From here on the reports go to this collector, so the replay produces a second recording to
    // hold against the first.
    Collector replayed;
    Game game;
    wp::PlayerInput input;
    for (const wp::JournalEvent& e : events) wp::replay_input(e, input, game.engine);
    input.apply(game.engine, 1 / 60.0f);
    // Playing an event back reports it again, so an event lost or doubled on the way would make
    // the two lists differ.
    EXPECT_EQ(replayed.events, events);
    EXPECT_EQ(game.jumps, first_jumps);
    EXPECT_EQ(game.controller->input().move, first.move);
    EXPECT_EQ(game.controller->input().sprint, first.sprint);
    EXPECT_FLOAT_EQ(game.controller->input().look_yaw, first.look_yaw);
}

// A valid header with values at the edges: spaces in the version and the ads path, the largest
// 64-bit seed, the last minute of a February, a negative offset with a half hour in it (-34200 s
// is -9 h 30 min) and the largest window height. The bad-line cases look up parts of its formatted
// text, so a value changed here must be changed there as well.
wp::ReplayHeader Header() {
    wp::ReplayHeader h;
    h.version = "1.2.3 abc";
    h.seed = 18'446'744'073'709'551'615ull;
    h.scene = "GamePlay";
    h.clock = *wp::parse_local_time("2027-02-28T23:59:30");
    h.ads_file = "/tmp/my ads/ads.json";
    h.remote_config = "http://127.0.0.1:8080/config.json";
    h.catalogue_url = "https://example.invalid/more.json";
    h.utc_offset = -34'200;
    h.width = 800;
    h.height = 16384;
    return h;
}

// The remaining fields keep their defaults; the caller fills in those that the kind uses.
wp::JournalEvent Event(Kind kind, uint64_t frame) {
    wp::JournalEvent e;
    e.kind = kind;
    e.frame = frame;
    return e;
}

TEST(ReplayFile, EveryEventKindAndTheHeaderReadBackAsWritten) {
    std::vector<wp::JournalEvent> events;
    // Numbers that test the written digits: 0.1 and 1e-7 have no exact binary form and
    // 1.17549435e-38 is the smallest normal float, so a format with too few digits would read back
    // another value.
    const float awkward[] = {0.1f, -1e6f, 1.17549435e-38f, 639.5f, 1e-7f};
    uint64_t frame = 0;
    // The bound is the kind Background, so a kind declared after it is not covered until the bound
    // moves. End is written separately below, as it closes the file.
    for (int k = 0; k <= static_cast<int>(Kind::Background); ++k) {
        wp::JournalEvent e = Event(static_cast<Kind>(k), frame);
        // Adds 0, 1, 2, 0, ... so the events get the frames 0, 0, 1, 3, 3, 4 and so on. They must
        // not go down, because the reader refuses a frame before the previous one.
        frame += static_cast<uint64_t>(k % 3);  // several lines share a frame
        const float v = awkward[k % 5];
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
            case Kind::StateDown:
            case Kind::StateUp:
                e.key = k % 2 == 0 ? "Shift" : "f12";
                break;
            case Kind::Press:
                e.key = "ResumeButton|PauseButton|";
                break;
            case Kind::PointerDown:
            case Kind::PointerMove:
            case Kind::PointerUp:
            case Kind::Tap:
            case Kind::Wheel:
                e.point = {v, -v};
                // The smallest and the largest side a window may have; 0 and 16385 are refused in
                // the bad-line cases.
                e.screen = {1, 16384};
                // Of these kinds only the press down is marked right; its line names the button,
                // left or right.
                e.right = e.kind == Kind::PointerDown;
                if (e.kind == Kind::Wheel) e.amount = -0.3f;
                break;
            case Kind::PadMove:
                e.point = {v, 1.0f};
                break;
            case Kind::PadSprint:
            case Kind::Background:
                // For these two kinds the same flag means on or off, not a mouse button.
                e.right = true;
                break;
            case Kind::PadLook:
            case Kind::Look:
            case Kind::Zoom:
                e.amount = v;
                break;
            case Kind::AdClose:
            case Kind::AdClick:
                e.key = "dev-direct-interstitial";
                // The close belongs to mediation and the click to direct, so both service names
                // are written and read.
                e.direct = e.kind == Kind::AdClick;
                break;
            default:
                break;
        }
        events.push_back(e);
    }
    for (const bool optional_given : {true, false}) {
        wp::ReplayHeader h = Header();
        // The second round has none of the three optional settings. The reader refuses an `ads`
        // line with nothing after it, so the header has to come back equal without such a line.
        if (!optional_given) h.ads_file = h.remote_config = h.catalogue_url = "";
        std::string text = wp::format_replay_header(h);
        for (const wp::JournalEvent& e : events) text += wp::format_replay_event(e);
        // The end does not join the list of events: it reads back as `ended` and `end_frame`. Its
        // frame lies below 5184000, the highest the reader takes.
        text += wp::format_replay_event(Event(Kind::End, 4'000'000));
        wp::Replay read;
        std::string error;
        ASSERT_EQ(wp::parse_replay(text, h.version, &read, &error), wp::ReplayRead::Ok)
            << error << "\n"
            << text;
        EXPECT_EQ(read.header, h);
        EXPECT_EQ(read.events, events);
        EXPECT_TRUE(read.ended);
        EXPECT_EQ(read.end_frame, 4'000'000u);
    }
}

TEST(ReplayFile, ABadLineRefusesTheFileByItsNumber) {
    const std::string header = wp::format_replay_header(Header());  // 11 lines
    const std::string v = Header().version;
    struct Case {
        std::string text;  // the whole file
        std::string error;
    };
    auto without = [&](const std::string& line) {
        std::string h = header;
        h.erase(h.find(line), line.size() + 1);
        return h;
    };
    // Swaps the first occurrence of a text, which may be a part of a line, as with the URL, and
    // leaves the newline in place, so the line numbers hold. A text that does not occur makes
    // replace throw.
    auto with = [&](const std::string& line, const std::string& by) {
        std::string h = header;
        const size_t at = h.find(line);
        h.replace(at, line.size(), by);
        return h;
    };
    // Many cases sit one step past a limit: the seed ending in 616 is one more than 64 bits hold,
    // 2027 has no 29 February, an offset of 86401 s is a second over a day, and frame 5184001 is
    // one over 60 * 86400. The header cases follow the order of the header's lines. The last case
    // gives its length, 10, because a string built from the bare literal would stop at the NUL.
    const std::vector<Case> cases = {
        {"", "line 1: the file is empty"},
        {"wildpaw-replay 2\n", "line 1: not a replay file"},
        {"wildpaw-replay 1", "line 1: the line does not end with a newline"},
        {"wildpaw-replay 1\r\nversion 1.2.3 abc\n", "line 1: a carriage return or NUL byte"},
        {without("version " + v), "line 2: expected \"version ...\""},
        {with("seed 18446744073709551615", "seed 18446744073709551616"),
         "line 3: the seed must be a whole number"},
        {with("seed 18446744073709551615", "seed -1"), "line 3: the seed must be a whole number"},
        {with("seed 18446744073709551615", "seed 007"), "line 3: the seed must be a whole number"},
        {with("scene GamePlay", "scene ../x"), "line 4: a scene name"},
        {with("clock 2027-02-28T23:59:30", "clock 2027-02-29T10:00:00"), "line 5: the clock"},
        {with("utc-offset -34200", "utc-offset 86401"), "line 6: the UTC offset"},
        {with("utc-offset -34200", "utc-offset -0"), "line 6: the UTC offset"},
        {with("utc-offset -34200", "utc-offset +5"), "line 6: the UTC offset"},
        {with("ads /tmp/my ads/ads.json", "ads "), "line 7: the value of ads"},
        {with("ads /tmp/my ads/ads.json", "ads a\tb"), "line 7: the value of ads"},
        {with("http://127.0.0.1:8080/config.json", "file:///etc/passwd"),
         "line 8: a URL must start with http:// or https://"},
        {with("window 800x16384", "window 800x16385"), "line 10: the window"},
        {with("window 800x16384", "window 0x10"), "line 10: the window"},
        {with("window 800x16384", "window 800"), "line 10: the window"},
        {without("events"), "line 11: the file ends before its \"events\" line"},
        {with("events", "event"), "line 11: expected \"events\""},
        {header + std::string(600, '1') + "\n", "line 12: longer than 512 bytes"},
        {header + "5 key-down W\n4 key-up W\n", "line 13: the frame is before the previous"},
        // A day at 60 frames a second is the most: a few bytes must not run for months.
        {header + "5184001 end\n", "line 12: the frame must be a whole number up to 5184000"},
        {header + "+5 end\n", "line 12: the frame must be a whole number"},
        {header + "5  end\n", "line 12: expected \"<frame> <kind> ...\""},
        {header + "5 end \n", "line 12: expected \"<frame> <kind> ...\""},
        {header + "5\n", "line 12: expected \"<frame> <kind> ...\""},
        {header + "5 jump\n", "line 12: unknown event \"jump\""},
        {header + "5 key-down\n", "line 12: expected one key name"},
        {header + "5 key-down W W\n", "line 12: expected one key name"},
        {header + "5 key-down Page-Up\n", "line 12: a key name"},
        {header + "5 press Jump;rm\n", "line 12: button names"},
        {header + "5 pointer-down 1 2 3 4\n", "line 12: expected x y width height left|right"},
        {header + "5 pointer-down 1 2 3 4 middle\n", "line 12: the button must be left or right"},
        {header + "5 pointer-move nan 2 3 4\n", "line 12: a point must be two numbers"},
        {header + "5 pointer-move inf 2 3 4\n", "line 12: a point must be two numbers"},
        {header + "5 pointer-move 1e7 2 3 4\n", "line 12: a point must be two numbers"},
        {header + "5 pointer-move 1,5 2 3 4\n", "line 12: a point must be two numbers"},
        {header + "5 pointer-up 1 2 0 4\n", "line 12: a window size must be 1..16384"},
        {header + "5 tap 1 2 3 4.5\n", "line 12: a window size must be 1..16384"},
        {header + "5 wheel 1 2 3 4 x\n", "line 12: the amount must be a number"},
        {header + "5 pad-sprint yes\n", "line 12: expected on or off"},
        {header + "5 state-release-all now\n", "line 12: expected no fields"},
        {header + "5 ad-close banner unit\n", "line 12: the service must be mediation or direct"},
        {header + "5 ad-click direct\n", "line 12: expected the service and the ad unit"},
        {header + "5 end\n6 key-up W\n", "line 13: nothing may follow the end"},
        {header + "5 look 1\n6 look 2", "line 13: the line does not end with a newline"},
        {header + std::string("5 look 1\0\n", 10), "line 12: a carriage return or NUL byte"},
    };
    for (const Case& c : cases) {
        wp::Replay read;
        std::string error;
        // The version passed is the header's own, so a case is not turned away as another
        // version's file before its bad line is reached.
        EXPECT_EQ(wp::parse_replay(c.text, v, &read, &error), wp::ReplayRead::Malformed) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error << "\nwant: " << c.error;
    }
}

TEST(ReplayFile, AnotherVersionStopsAtItsVersionLine) {
    // What follows the version may be of a format this build does not know.
    const std::string text = "wildpaw-replay 1\nversion 0.11.0 0123456789ab\nseed many\n";
    wp::Replay read;
    std::string error;
    EXPECT_EQ(wp::parse_replay(text, "0.12.0 ba9876543210", &read, &error),
              wp::ReplayRead::OtherVersion);
    EXPECT_EQ(error,
              "this replay was recorded by version 0.11.0 0123456789ab; this is version 0.12.0 "
              "ba9876543210");
}

// Binary mode keeps the line ends as they are stored. A file that cannot be opened gives an empty
// string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ReplayRecorder, EveryLineIsInTheFileAtOnceAndTheEndComesLast) {
    TempFolder folder;
    const std::string path = folder.file("run.replay");
    uint64_t frame = 7;
    wp::Replay read;
    std::string error;
    {
        Game game;  // KeyState lives in the engine
        // The recorder asks this function for the frame when it writes, so the changes to `frame`
        // below show up in the file. The variable is captured by reference and has to outlive the
        // recorder, hence its place outside the block.
        wp::ReplayRecorder recorder([&frame] { return frame; });
        ASSERT_TRUE(recorder.open(path, Header(), &error)) << error;
        wp::PlayerInput input;
        input.key_down("Space");
        frame = 9;
        wp::KeyState::key_down("f5");
        // A run killed now leaves a file that reads, without its end.
        ASSERT_EQ(wp::load_replay(path, Header().version, &read, &error), wp::ReplayRead::Ok)
            << error;
        EXPECT_FALSE(read.ended);
        // Stops the test here if an event is absent, since the lines below index the list.
        ASSERT_EQ(read.events.size(), 2u);
        EXPECT_EQ(read.events[0].frame, 7u);
        EXPECT_EQ(read.events[1].frame, 9u);
        EXPECT_EQ(read.events[1].key, "f5");
        // Leaving the block destroys the recorder, which then writes the end with the frame of
        // that moment, 30.
        frame = 30;
    }
    ASSERT_EQ(wp::load_replay(path, Header().version, &read, &error), wp::ReplayRead::Ok) << error;
    EXPECT_EQ(read.header, Header());
    EXPECT_TRUE(read.ended);
    EXPECT_EQ(read.end_frame, 30u);
    // "30 end" and its newline are seven characters, so this compares the last seven bytes of the
    // file.
    EXPECT_EQ(ReadText(path).substr(ReadText(path).size() - 7), "30 end\n");

    // A setting that would not stay on its line is refused before anything is written.
    wp::ReplayHeader bad = Header();
    // Written as it stands, the value would break the `ads` line in two and leave "b" as a header
    // line of its own.
    bad.ads_file = "a\nb";
    wp::ReplayRecorder recorder([] { return 0u; });
    EXPECT_FALSE(recorder.open(folder.file("bad.replay"), bad, &error));
    // A stream on a file that does not exist is not good, so this shows that the refused open
    // created none.
    EXPECT_FALSE(std::ifstream(folder.file("bad.replay")).good());
}

}  // namespace
