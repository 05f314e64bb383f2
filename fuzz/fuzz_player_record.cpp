// Feeds arbitrary bytes to the save-file reader, then does what the store does after a
// load: appends the authoring characters the file lacks (the merge), and writes. Whatever
// the reader accepts must survive the merge and a write, read back unchanged, and the
// second write must repeat the first byte for byte.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/DataContainerPlayer.h"
#include "core/PlayerDataController.h"
#include "core/PlayerRecordCodec.h"

namespace {

// Floats by their bits: a NaN read from a file must come back as the same NaN.
bool SameEntry(const PlayerDefaultData& a, const PlayerDefaultData& b) {
    return a.ID == b.ID && a.UnlockPrice == b.UnlockPrice &&
           std::bit_cast<uint32_t>(a.Health) == std::bit_cast<uint32_t>(b.Health) &&
           std::bit_cast<uint32_t>(a.Damage) == std::bit_cast<uint32_t>(b.Damage) &&
           std::bit_cast<uint32_t>(a.Thirst) == std::bit_cast<uint32_t>(b.Thirst) &&
           std::bit_cast<uint32_t>(a.Hunger) == std::bit_cast<uint32_t>(b.Hunger) &&
           a.isLocked == b.isLocked;
}

bool SameRecord(const PlayerDataSerializeable& a, const PlayerDataSerializeable& b) {
    if (a.PlayerGold != b.PlayerGold || a.PlayerCash != b.PlayerCash ||
        a.CurrentSelectedPlayer != b.CurrentSelectedPlayer ||
        a.SelectedPlayer_temp != b.SelectedPlayer_temp || a.CurrentMode != b.CurrentMode ||
        a.isSoundOn != b.isSoundOn || a.isMusicOn != b.isMusicOn ||
        a.issoundwithMusic != b.issoundwithMusic ||
        a.PlayerList.capacity() != b.PlayerList.capacity() ||
        a.PlayerList.version() != b.PlayerList.version() ||
        a.PlayerList.Count() != b.PlayerList.Count())
        return false;
    for (int32_t i = 0; i < a.PlayerList.Count(); ++i)
        if (!SameEntry(a.PlayerList[i], b.PlayerList[i])) return false;
    return true;
}

// An authoring list a few characters longer than the list read, so the merge appends; how
// many more comes from the input's last byte (0 to 8).
std::vector<DataContainerPlayer> AuthoringFor(const PlayerDataSerializeable& read,
                                              const uint8_t* data, size_t size) {
    const size_t extra = size > 0 ? data[size - 1] % 9 : 0;
    std::vector<DataContainerPlayer> authoring(static_cast<size_t>(read.PlayerList.Count()) +
                                               extra);
    for (size_t i = 0; i < authoring.size(); ++i) {
        const int n = static_cast<int>(i);
        authoring[i] = {"c", n, 100 * n, 1.5f * static_cast<float>(n), 2, 3, 4, n % 2 == 0};
    }
    return authoring;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayerDataSerializeable first;
    if (!PlayerRecordCodec::Decode(std::span<const uint8_t>(data, size), first)) return 0;

    const PlayerDataSerializeable read = first;
    const std::vector<DataContainerPlayer> authoring = AuthoringFor(first, data, size);
    PlayerDataController::AppendMissingCharacters(first.PlayerList, authoring);
    if (first.PlayerList.Count() != static_cast<int32_t>(authoring.size())) std::abort();
    for (int32_t i = 0; i < read.PlayerList.Count(); ++i)
        if (!SameEntry(first.PlayerList[i], read.PlayerList[i])) std::abort();
    if (first.PlayerList.capacity() < first.PlayerList.Count()) std::abort();

    std::vector<uint8_t> written;
    PlayerRecordCodec::Encode(first, written);
    PlayerDataSerializeable second;
    if (!PlayerRecordCodec::Decode(written, second)) std::abort();
    if (!SameRecord(first, second)) std::abort();

    std::vector<uint8_t> rewritten;
    PlayerRecordCodec::Encode(second, rewritten);
    if (rewritten != written) std::abort();
    return 0;
}
