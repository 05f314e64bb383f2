// Level files are outside input: any text must give a level or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelData level;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!LevelLoader::Parse(text, "fuzz.json", level, error) && error.empty()) __builtin_trap();
    return 0;
}
