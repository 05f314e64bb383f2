// The scratch folder of a fuzz run: made on first use under the system's temporary folder,
// removed when the process exits. Never destroyed before that, so the exit handler may
// still use it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_support {

inline const std::filesystem::path& ScratchFolder() {
    namespace fs = std::filesystem;
    static const fs::path* folder = [] {
        std::string pattern = (fs::temp_directory_path() / "wildpaw-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        const fs::path* made = new fs::path(pattern);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

}  // namespace fuzz_support
