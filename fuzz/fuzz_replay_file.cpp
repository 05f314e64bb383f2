// A replay file is outside input: any bytes must read as a replay or be refused with
// "line N: ..." (or as another version), never crash. A replay that reads must write back
// to text that reads as the same replay.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Half the inputs (by their last byte) are read as the version they name, so their
    // events get reached; the others as another build's, so the refusal does too.
    std::string version = "0.12.0 fuzz";
    if (size > 0 && (data[size - 1] & 1) != 0) {
        const size_t at = text.find("\nversion ");
        if (at != std::string_view::npos) {
            const size_t end = text.find('\n', at + 1);
            version = std::string(text.substr(
                at + 9, end == std::string_view::npos ? std::string_view::npos : end - at - 9));
        }
    }
    wp::Replay replay;
    std::string error;
    const wp::ReplayRead read = wp::parse_replay(text, version, &replay, &error);
    if (read == wp::ReplayRead::Malformed && error.rfind("line ", 0) != 0) __builtin_trap();
    if (read == wp::ReplayRead::OtherVersion && error.empty()) __builtin_trap();
    if (read != wp::ReplayRead::Ok) return 0;

    std::string again = wp::format_replay_header(replay.header);
    for (const wp::JournalEvent& e : replay.events) again += wp::format_replay_event(e);
    if (replay.ended) {
        wp::JournalEvent end;
        end.kind = wp::JournalEvent::Kind::End;
        end.frame = replay.end_frame;
        again += wp::format_replay_event(end);
    }
    wp::Replay reread;
    if (wp::parse_replay(again, version, &reread, &error) != wp::ReplayRead::Ok) __builtin_trap();
    if (!(reread.header == replay.header) || reread.events != replay.events ||
        reread.ended != replay.ended || reread.end_frame != replay.end_frame)
        __builtin_trap();
    return 0;
}
