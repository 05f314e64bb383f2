/*
 * Writes a run's input as a line-based text replay and reads such a text back under strict rules.
 * On the way out, ReplayRecorder stands as the input journal, stamps the events reported to it
 * with the frame and appends them through format_replay_event(). On the way in, load_replay()
 * hands the bytes to parse_replay(), whose header readers and read_events() pull lines from one
 * shared ReplayLines in a fixed order. That order is the one format_replay_header() writes, and
 * both directions use the kKinds table, so writer and reader have to change together. A reader
 * returns its complaint as text, and parse_replay() puts the line number in front.
 */
#include "platform/input/replay_file.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include <unistd.h>

#include "platform/store/atomic_file.h"
#include "platform/store/regular_file.h"

namespace wp {
namespace {

using Kind = JournalEvent::Kind;

// Bound on the size of coordinates and amounts that real() accepts. The messages in read_fields()
// spell it out as ±1e6, so they change with it.
constexpr float kMaxNumber = 1e6f;
// Largest window side, for the header's window line and for the size inside pointer events. Whole
// numbers up to this are exact in a float, so storing a size in JournalEvent::screen loses
// nothing.
constexpr int kMaxWindow = 16384;

// The kinds' names and the shape of their fields.
enum class Shape { Key, Point, PointButton, PointAmount, Pair, Amount, Switch, Names, None, Ad };
// One row ties an event kind to its word in the file and to the layout of its fields. The writer
// looks rows up by kind, the reader by name, so both columns must stay free of duplicates.
struct KindName {
    Kind kind;
    std::string_view name;
    Shape shape;
};
// A new kind needs a row here, and a new Shape also needs a case in both read_fields() and
// format_replay_event(). End stays last, because kind_name() falls back to the last row.
constexpr std::array kKinds = {
    KindName{Kind::KeyDown, "key-down", Shape::Key},
    KindName{Kind::KeyUp, "key-up", Shape::Key},
    KindName{Kind::PointerDown, "pointer-down", Shape::PointButton},
    KindName{Kind::PointerMove, "pointer-move", Shape::Point},
    KindName{Kind::PointerUp, "pointer-up", Shape::Point},
    KindName{Kind::Tap, "tap", Shape::Point},
    KindName{Kind::Wheel, "wheel", Shape::PointAmount},
    KindName{Kind::PadMove, "pad-move", Shape::Pair},
    KindName{Kind::PadLook, "pad-look", Shape::Amount},
    KindName{Kind::PadSprint, "pad-sprint", Shape::Switch},
    KindName{Kind::Look, "look", Shape::Amount},
    KindName{Kind::Zoom, "zoom", Shape::Amount},
    KindName{Kind::Press, "press", Shape::Names},
    KindName{Kind::StateDown, "state-down", Shape::Key},
    KindName{Kind::StateUp, "state-up", Shape::Key},
    KindName{Kind::StateReleaseAll, "state-release-all", Shape::None},
    KindName{Kind::AdClose, "ad-close", Shape::Ad},
    KindName{Kind::AdClick, "ad-click", Shape::Ad},
    KindName{Kind::Background, "background", Shape::Switch},
    KindName{Kind::End, "end", Shape::None},
};

const KindName& kind_name(Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k;
    // Reached only for a kind without a row; such an event would be written as an "end" line,
    // after which read_events() accepts nothing more.
    return kKinds.back();
}

// std::to_chars without a precision gives the shortest text that std::from_chars turns back into
// the same float, so 0.1f is written as 0.1 and replays bit for bit. It also ignores the locale,
// so the decimal point is never a comma.
std::string number(float v) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return {buffer.data(), result.ptr};
}

// Also used for scene names. Having no spaces, an accepted key stays a single field when fields()
// splits the line.
bool key_name(std::string_view s) {
    if (s.empty() || s.size() > 16) return false;
    // The cast matters: std::isalnum is undefined for negative values, which a plain char can hold
    // for bytes from 0x80 up.
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool button_names(std::string_view s) {
    if (s.empty() || s.size() > 256) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '|') return false;
    return true;
}

bool ad_unit(std::string_view s) {
    if (s.empty() || s.size() > 128) return false;
    // Refuses spaces, control characters and non-ASCII bytes alike. Where char is signed, bytes
    // from 0x80 up are negative and fail the first test; where it is unsigned, they fail the
    // second.
    for (char c : s)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// A header text: a line of printable characters (UTF-8 allowed), no control characters.
bool header_text(std::string_view s) {
    // An empty value is refused, which lets read_clock() look at the first character without a
    // check of its own. Spaces are fine here, since a header value is the rest of its line and is
    // not split into fields.
    if (s.empty() || s.size() > 400) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

// Reads a decimal number from 0 to `max` that fills the whole of `s`. Signs are refused, since
// from_chars takes none for an unsigned type, and so are leading zeros: "0" passes, "007" does
// not, leaving one spelling per number. Twenty characters are enough for UINT64_MAX, and a larger
// value of that length comes back as an out-of-range error.
std::optional<uint64_t> whole(std::string_view s, uint64_t max) {
    if (s.empty() || s.size() > 20 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    uint64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v > max) return std::nullopt;
    return v;
}

std::optional<float> real(std::string_view s) {
    if (s.empty() || s.size() > 32) return std::nullopt;
    float v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it can't use, so the pointer test is what refuses
    // "1.5x". It also accepts "inf" and "nan", which the isfinite test turns away.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) ||
        std::fabs(v) > kMaxNumber)
        return std::nullopt;
    return v;
}

// Splits at single spaces; false on an empty field (two spaces, a space at either end).
bool fields(std::string_view line, std::vector<std::string_view>* out) {
    // The pieces are views into `line`, so its text must outlive `out`. With a space at the end,
    // as in "5 end ", the last search starts at the end of the line, yields an empty piece and
    // fails; an empty line fails the same way.
    out->clear();
    size_t start = 0;
    while (true) {
        const size_t space = line.find(' ', start);
        const std::string_view f = line.substr(
            start, space == std::string_view::npos ? std::string_view::npos : space - start);
        if (f.empty()) return false;
        out->push_back(f);
        if (space == std::string_view::npos) return true;
        start = space + 1;
    }
}

// Reads the fields after the frame and kind into `e`; the text of the fault otherwise.
std::string read_fields(Shape shape, const std::vector<std::string_view>& f, JournalEvent* e) {
    // `f` still holds the frame and the kind at 0 and 1, so a shape with n fields of its own has n
    // + 2 entries and its first field is f[2]. The count has to be checked before any field is
    // indexed.
    auto count = [&](size_t n) { return f.size() == n + 2; };
    // Reads x and y from `at` on and, with a screen, width and height from the two fields after
    // them. With `at` 2 that covers f[2] to f[5], which is why the button or amount of the longer
    // shapes sits at f[6]. An empty string means success.
    auto point = [&](size_t at, bool with_screen) -> std::string {
        const auto x = real(f[at]), y = real(f[at + 1]);
        if (!x || !y) return "a point must be two numbers within ±1e6";
        e->point = {*x, *y};
        if (!with_screen) return "";
        const auto w = whole(f[at + 2], kMaxWindow), h = whole(f[at + 3], kMaxWindow);
        if (!w || !h || *w == 0 || *h == 0) return "a window size must be 1..16384 each";
        e->screen = {static_cast<float>(*w), static_cast<float>(*h)};
        return "";
    };
    switch (shape) {
        case Shape::Key:
            if (!count(1)) return "expected one key name";
            if (!key_name(f[2])) return "a key name is 1..16 letters or digits";
            e->key = std::string(f[2]);
            return "";
        case Shape::Names:
            if (!count(1)) return "expected the button names";
            if (!button_names(f[2])) return "button names are 1..256 letters, digits, '_' or '|'";
            e->key = std::string(f[2]);
            return "";
        case Shape::Point:
            if (!count(4)) return "expected x y width height";
            return point(2, true);
        case Shape::PointButton:
            if (!count(5)) return "expected x y width height left|right";
            if (f[6] != "left" && f[6] != "right") return "the button must be left or right";
            e->right = f[6] == "right";
            return point(2, true);
        case Shape::PointAmount: {
            if (!count(5)) return "expected x y width height notches";
            const auto a = real(f[6]);
            if (!a) return "the amount must be a number within ±1e6";
            e->amount = *a;
            return point(2, true);
        }
        case Shape::Pair:
            if (!count(2)) return "expected x y";
            return point(2, false);
        case Shape::Amount: {
            if (!count(1)) return "expected one number";
            const auto a = real(f[2]);
            if (!a) return "the amount must be a number within ±1e6";
            e->amount = *a;
            return "";
        }
        case Shape::Switch:
            if (!count(1) || (f[2] != "on" && f[2] != "off")) return "expected on or off";
            // A Switch has no member of its own: on and off travel in `right`, the same flag that
            // marks the right pointer button. format_replay_event() reads it back from there.
            e->right = f[2] == "on";
            return "";
        case Shape::None:
            if (!count(0)) return "expected no fields";
            return "";
        case Shape::Ad:
            if (!count(2)) return "expected the service and the ad unit";
            if (f[2] != "mediation" && f[2] != "direct")
                return "the service must be mediation or direct";
            if (!ad_unit(f[3])) return "an ad unit is 1..128 printable characters";
            e->direct = f[2] == "direct";
            e->key = std::string(f[3]);
            return "";
    }
    return "unknown shape";
}

}  // namespace

// The texts go in unescaped, so a line break inside one would split it into two lines;
// ReplayRecorder::open() catches that by parsing the result before it touches the file.
std::string format_replay_header(const ReplayHeader& h) {
    std::string s(kReplayFormat);
    s += "\nversion " + h.version + "\nseed " + std::to_string(h.seed) + "\nscene " + h.scene +
         "\nclock " + format_local_time(h.clock) + "\nutc-offset " + std::to_string(h.utc_offset) +
         "\n";
    // An empty setting gets no line at all, because a name with an empty value would be refused on
    // reading. ReplayLines::header() takes the missing line as empty, so the setting still comes
    // back the same.
    if (!h.ads_file.empty()) s += "ads " + h.ads_file + "\n";
    if (!h.remote_config.empty()) s += "remote-config " + h.remote_config + "\n";
    if (!h.catalogue_url.empty()) s += "catalogue-url " + h.catalogue_url + "\n";
    s += "window " + std::to_string(h.width) + "x" + std::to_string(h.height) + "\nevents\n";
    return s;
}

std::string format_replay_event(const JournalEvent& e) {
    const KindName& k = kind_name(e.kind);
    std::string s = std::to_string(e.frame) + " " + std::string(k.name);
    // Appended piece by piece: a chain of `" " + text` trips GCC 12's -Wrestrict when
    // optimised.
    auto add = [&s](const std::string& word) {
        s += ' ';
        s += word;
    };
    auto point = [&](bool with_screen) {
        add(number(e.point.x));
        add(number(e.point.y));
        if (with_screen) {
            // The window size is kept as floats but read back with whole(), which takes digits
            // only, so it is rounded to an integer here.
            add(std::to_string(std::lround(e.screen.x)));
            add(std::to_string(std::lround(e.screen.y)));
        }
    };
    switch (k.shape) {
        case Shape::Key:
        case Shape::Names:
            s += " " + e.key;
            break;
        case Shape::Point:
            point(true);
            break;
        case Shape::PointButton:
            point(true);
            s += e.right ? " right" : " left";
            break;
        case Shape::PointAmount:
            point(true);
            s += " " + number(e.amount);
            break;
        case Shape::Pair:
            point(false);
            break;
        case Shape::Amount:
            s += " " + number(e.amount);
            break;
        case Shape::Switch:
            s += e.right ? " on" : " off";
            break;
        case Shape::None:
            break;
        case Shape::Ad:
            s += std::string(e.direct ? " direct " : " mediation ") + e.key;
            break;
    }
    return s + "\n";
}

namespace {

using Problem = std::optional<std::string>;  // what is wrong with a line, or nothing

// A replay's text, line by line; counts the lines for the messages.
class ReplayLines {
public:
    // Keeps only a view, so the text must stay alive as long as this reader is used.
    explicit ReplayLines(std::string_view text) : text_(text) {}

    size_t line_no() const { return line_no_; }
    const std::string& fault() const { return fault_; }

    // The next line, or nullopt at the end or on a fault (then fault() says which).
    std::optional<std::string_view> next() {
        fault_.clear();
        ++line_no_;  // a file that ends early is faulted at the line it lacks
        // The end of the text returns nullopt with an empty fault(). Callers tell the two apart by
        // that: a normal end in read_events(), an error while header lines are still due.
        if (at_ >= text_.size()) return std::nullopt;
        const size_t end = text_.find('\n', at_);
        // A last line without its newline may have been cut off in the middle. "120 look 15" could
        // be the start of "120 look 15.5", so it is refused rather than read as a shorter value.
        if (end == std::string_view::npos) {
            fault_ = "the line does not end with a newline";
            return std::nullopt;
        }
        const std::string_view line = text_.substr(at_, end - at_);
        at_ = end + 1;
        if (line.size() > kMaxReplayLine)
            fault_ = "longer than " + std::to_string(kMaxReplayLine) + " bytes";
        else if (line.find('\r') != std::string_view::npos ||
                 line.find('\0') != std::string_view::npos)
            fault_ = "a carriage return or NUL byte";
        if (!fault_.empty()) return std::nullopt;
        return line;
    }

    // A header line "<name> <value>"; the value is the rest of the line. An optional one
    // that is not there leaves the line unread and `value` empty.
    Problem header(std::string_view name, bool optional, std::string* value) {
        // An optional line can only be recognised by reading it. Position and line number are kept
        // so that a line belonging to the next reader can be put back, with later messages still
        // naming the right line.
        const size_t saved_at = at_, saved_no = line_no_;
        const auto line = next();
        if (!line) return fault_.empty() ? "the file ends before its \"events\" line" : fault_;
        const std::string prefix = std::string(name) + " ";
        // The prefix includes the space, so a longer name that merely begins with this one does
        // not match.
        if (line->substr(0, prefix.size()) != prefix) {
            if (optional) {
                at_ = saved_at;
                line_no_ = saved_no;
                value->clear();
                return std::nullopt;
            }
            return "expected \"" + std::string(name) + " ...\"";
        }
        *value = std::string(line->substr(prefix.size()));
        if (!header_text(*value))
            return "the value of " + std::string(name) + " is not a line of text";
        return std::nullopt;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
    size_t line_no_ = 0;
    std::string fault_;
};

// The first line must equal the format mark exactly, so some other kind of file is turned away
// before anything else is interpreted.
Problem read_format_line(ReplayLines& lines) {
    const auto first = lines.next();
    if (!first) return lines.fault().empty() ? "the file is empty" : lines.fault();
    if (*first != kReplayFormat)
        return "not a replay file (expected \"" + std::string(kReplayFormat) + "\")";
    return std::nullopt;
}

Problem read_seed_and_scene(ReplayLines& lines, ReplayHeader& h) {
    std::string value;
    if (auto f = lines.header("seed", false, &value)) return f;
    // The whole 64-bit range is allowed, so any seed that format_replay_header() can write reads
    // back unchanged.
    const auto seed = whole(value, UINT64_MAX);
    if (!seed) return "the seed must be a whole number";
    h.seed = *seed;
    if (auto f = lines.header("scene", false, &h.scene)) return f;
    // Stricter than the check inside header(), which would let spaces and punctuation through.
    if (!key_name(h.scene)) return "a scene name is 1..16 letters or digits";
    return std::nullopt;
}

Problem read_clock(ReplayLines& lines, ReplayHeader& h) {
    std::string value;
    if (auto f = lines.header("clock", false, &value)) return f;
    const auto clock = parse_local_time(value);
    // Index 10 is the character right after the ten of YYYY-MM-DD. Testing it on top of
    // parse_local_time() holds the file to the 'T' form.
    if (!clock || value[10] != 'T') return "the clock must read YYYY-MM-DDTHH:MM:SS";
    h.clock = *clock;
    if (auto f = lines.header("utc-offset", false, &value)) return f;
    const bool negative = value[0] == '-';
    // The sign is taken off first because whole() accepts digits only: "-3600" gives 3600 and is
    // negated below. "+3600" fails for the same reason, and "-0" is refused so that zero has one
    // spelling.
    const auto offset = whole(std::string_view(value).substr(negative ? 1 : 0), 86'400);
    if (!offset || (negative && *offset == 0))
        return "the UTC offset must be whole seconds within ±86400";
    h.utc_offset = static_cast<int>(*offset) * (negative ? -1 : 1);
    return std::nullopt;
}

Problem read_sources(ReplayLines& lines, ReplayHeader& h) {
    // The three optional lines must come in this order. One that is out of place is not recognised
    // by its own reader, stays unread, and makes a later step such as read_window() fail on it.
    if (auto f = lines.header("ads", true, &h.ads_file)) return f;
    for (auto [name, url] : {std::pair{"remote-config", &h.remote_config},
                             std::pair{"catalogue-url", &h.catalogue_url}}) {
        if (auto f = lines.header(name, true, url)) return f;
        // rfind with position 0 can match only at the start, so this is a prefix test. An absent
        // line leaves the URL empty, and that passes.
        if (!url->empty() && url->rfind("http://", 0) != 0 && url->rfind("https://", 0) != 0)
            return "a URL must start with http:// or https://";
    }
    return std::nullopt;
}

Problem read_window(ReplayLines& lines, ReplayHeader& h) {
    std::string value;
    if (auto f = lines.header("window", false, &value)) return f;
    const size_t x = value.find('x');
    const auto w = whole(std::string_view(value).substr(0, x), kMaxWindow);
    // Without an 'x' the find gives npos, and npos + 1 wraps to 0, so the height would be read
    // from the start of the value; hence the separate case. For "1280x720", x is 4 and the parts
    // are "1280" and "720"; a second 'x' ends up in the height and fails as a non-digit.
    const auto hh = x == std::string::npos
                        ? std::nullopt
                        : whole(std::string_view(value).substr(x + 1), kMaxWindow);
    if (!w || !hh || *w == 0 || *hh == 0) return "the window must read WxH, 1..16384 each";
    h.width = static_cast<int>(*w);
    h.height = static_cast<int>(*hh);
    return std::nullopt;
}

// The header after its version, up to and with the "events" line.
Problem read_start(ReplayLines& lines, ReplayHeader& h) {
    if (auto f = read_seed_and_scene(lines, h)) return f;
    if (auto f = read_clock(lines, h)) return f;
    if (auto f = read_sources(lines, h)) return f;
    if (auto f = read_window(lines, h)) return f;
    const auto events_line = lines.next();
    if (!events_line)
        return lines.fault().empty() ? "the file ends before its \"events\" line" : lines.fault();
    if (*events_line != "events") return "expected \"events\"";
    return std::nullopt;
}

// One event line, of a frame no earlier than `last_frame`.
Problem read_event(std::string_view line, uint64_t last_frame, JournalEvent* e) {
    std::vector<std::string_view> f;
    if (!fields(line, &f) || f.size() < 2) return "expected \"<frame> <kind> ...\"";
    const auto frame = whole(f[0], kMaxReplayFrame);
    if (!frame)
        return "the frame must be a whole number up to " + std::to_string(kMaxReplayFrame) +
               " (a day at 60 frames a second)";
    // Equal frames are allowed, since several inputs can fall in one frame; their order in the
    // file is the order in which they happened.
    if (*frame < last_frame) return "the frame is before the previous line's";
    const KindName* kind = nullptr;
    for (const KindName& k : kKinds)
        if (k.name == f[1]) kind = &k;
    if (kind == nullptr) return "unknown event \"" + std::string(f[1]) + "\"";
    e->kind = kind->kind;
    e->frame = *frame;
    if (std::string what = read_fields(kind->shape, f, e); !what.empty()) return what;
    return std::nullopt;
}

// The event lines to the end of the file; the "end" line is the last.
Problem read_events(ReplayLines& lines, Replay* out) {
    // Starts at 0, so the first event may have any frame up to the limit. The "end" line goes
    // through read_event() as well and can't be earlier than the last input.
    uint64_t last_frame = 0;
    while (true) {
        const auto line = lines.next();
        if (!line) {
            // Running out of lines is accepted even without an "end" line. The recording of a
            // killed run is therefore still readable, with `ended` left false.
            if (!lines.fault().empty()) return lines.fault();
            return std::nullopt;
        }
        // Tested before the line is parsed, so after the end even a blank or malformed line gets
        // this message.
        if (out->ended) return "nothing may follow the end";
        JournalEvent e;
        if (auto f = read_event(*line, last_frame, &e)) return f;
        last_frame = e.frame;
        if (e.kind == Kind::End) {
            out->ended = true;
            out->end_frame = e.frame;
            continue;
        }
        // The "end" line has already been handled above and doesn't count, so a replay with
        // exactly kMaxReplayEvents inputs can still be closed.
        if (out->events.size() >= kMaxReplayEvents)
            return "more than " + std::to_string(kMaxReplayEvents) + " events";
        out->events.push_back(std::move(e));
    }
}

}  // namespace

ReplayRead parse_replay(std::string_view text, std::string_view version, Replay* out,
                        std::string* error) {
    *out = Replay{};
    ReplayLines lines(text);
    // line_no() is the number of the line last read, so a reader must report a problem before it
    // asks for another line.
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(lines.line_no()) + ": " + what;
        return ReplayRead::Malformed;
    };
    if (auto f = read_format_line(lines)) return fail(*f);
    ReplayHeader& h = out->header;
    if (auto f = lines.header("version", false, &h.version)) return fail(*f);
    // Compared before the rest of the header, so a replay from another version gets this answer
    // and not a complaint about a line whose format may differ. The versions must be equal as
    // text; none counts as compatible with another.
    if (h.version != version) {
        *error = "this replay was recorded by version " + h.version + "; this is version " +
                 std::string(version);
        return ReplayRead::OtherVersion;
    }
    if (auto f = read_start(lines, h)) return fail(*f);
    if (auto f = read_events(lines, out)) return fail(*f);
    return ReplayRead::Ok;
}

ReplayRead load_replay(const std::string& path, std::string_view version, Replay* out,
                       std::string* error) {
    // Never blocks on a FIFO, never reads past the cap (a device reads forever).
    std::vector<uint8_t> bytes;
    // A file that can't be read gives the same result as a malformed one; only the text in `error`
    // tells them apart.
    if (!read_file(path, bytes, error, kMaxReplayFileBytes)) return ReplayRead::Malformed;
    const ReplayRead read =
        parse_replay(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     version, out, error);
    if (read != ReplayRead::Ok) *error = path + ": " + *error;
    return read;
}

// `frame` is called for each reported event and once more in the destructor, so whatever it refers
// to must outlive the recorder.
ReplayRecorder::ReplayRecorder(std::function<uint64_t()> frame) : frame_(std::move(frame)) {}

// Without an open file there is nothing to undo, and the journal is left as it is. Otherwise the
// recorder leaves the journal first, so that no event can follow the "end" line or reach a closed
// file. That line carries the current frame, which tells a reader how long the run went on after
// its last input.
ReplayRecorder::~ReplayRecorder() {
    if (file_ == nullptr) return;
    set_input_journal(nullptr);
    JournalEvent end;
    end.kind = Kind::End;
    end.frame = frame_();
    write(format_replay_event(end));
    std::fclose(file_);
}

bool ReplayRecorder::open(const std::string& path, const ReplayHeader& header, std::string* error) {
    // Every text must read back as it is (one line each, within the bounds).
    Replay check;
    std::string why;
    // The header is written to a string and parsed again before the file is opened, so a setting
    // that doesn't fit, such as a scene name of 20 letters, is reported now and leaves an existing
    // file untouched. Passing the header's own version keeps the version comparison from getting
    // in the way. No events follow yet, which read_events() accepts.
    if (parse_replay(format_replay_header(header), header.version, &check, &why) !=
            ReplayRead::Ok ||
        !(check.header == header)) {
        *error = "the run's settings do not fit a replay file's header (" + why + ")";
        return false;
    }
    // Only over a regular file or where nothing stands, and never waiting on a FIFO.
    const int fd = open_regular_output(path, false, &why);
    // On success the stream owns the descriptor and fclose() releases both. If fdopen() fails the
    // descriptor is still ours, so it is closed below.
    file_ = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (file_ == nullptr) {
        if (fd >= 0) ::close(fd);
        *error =
            fd >= 0 ? "cannot write the replay file " + path + ": " + std::strerror(errno) : why;
        return false;
    }
    // The header goes out before the recorder becomes the journal; the other way round, an event
    // could land ahead of it.
    write(format_replay_header(header));
    set_input_journal(this);
    return true;
}

// Takes the event by value so that it can stamp the frame on its own copy, replacing whatever
// frame the caller had set.
void ReplayRecorder::report(JournalEvent event) {
    event.frame = frame_();
    write(format_replay_event(event));
}

void ReplayRecorder::write(const std::string& line) {
    // After one failure nothing more is written. Resuming later would leave a gap in the middle of
    // the input, and the message below would be repeated for each line.
    if (failed_) return;
    // Written through at once: a killed run leaves every line up to its last input.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        failed_ = true;
        std::fprintf(stderr, "wildpaw: the replay file stopped taking lines: %s\n",
                     std::strerror(errno));
    }
}

}  // namespace wp
