// Level files are outside input: any text must give a level or an error, never a crash.
// A text that reads as a level is then played: it becomes the first level of a scratch
// assets folder and the play scene is built from it and run for a few frames, as a player
// who picked it would get. A level that reads must build without a single error line
// beyond the character-kind line of the icon choice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchFolder.h"
#include "crosspromo/CatalogueUrl.h"
#include "platform/engine/assets.h"
#include "platform/store/debug_log.h"
#include "scenes/GameRun.h"
#include "scenes/LevelData.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder, with the assets the play scene reads beside the level under test.
const fs::path& Scratch() {
    static const bool copied = [] {
        const fs::path& scratch = fuzz_support::ScratchFolder();
        fs::copy(wp::assets_path(), scratch / "assets", fs::copy_options::recursive);
        wp::set_assets_path((scratch / "assets").string());
        // The play scene's cross-promotion slot downloads its catalogue: from a closed
        // port here, so a run never reaches the network and fails its download at once.
        SetCatalogueUrlOverride("http://127.0.0.1:9/catalogue.json");
        return true;
    }();
    (void)copied;
    return fuzz_support::ScratchFolder();
}

bool Allowed(const wp::LogLine& line) {
    if (line.level != wp::LogLevel::Error) return true;
    // The icon choice's line, a ground the navigation mesh cannot cover (a level may be all
    // rock) and the catalogue download that has no server: the game's own reports, not
    // faults of the build.
    return line.text == "wolf" || line.text.find("gives no navigation mesh") != std::string::npos ||
           line.text.find(": WWW error: ") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelData level;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!LevelLoader::Parse(text, "fuzz.json", level, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const fs::path& scratch = Scratch();
    std::ofstream(scratch / "assets" / "levels" / "level1.json", std::ios::binary) << text;
    fs::remove_all(scratch / "data");
    wp::LogCapture log;
    {
        GameRun run({(scratch / "data").string(), "GamePlay", 1});
        if (!run.ok()) __builtin_trap();
        for (int i = 0; i < 10; ++i) run.frame(1.0 / 60);
    }
    for (const wp::LogLine& line : log.lines())
        if (!Allowed(line)) __builtin_trap();
    return 0;
}
