// The process the kill test stops with SIGKILL at random moments. In the data folder given
// on its command line it starts the game as the game starts (GameRun: settings store, player
// data store, a light scene) and then loops until killed: sets the coins to the step number
// and saves the record with the store's own Save(), writes the step's settings through
// Prefs and runs a frame, whose end flushes the settings as every frame of the game does.
//
// Unbuffered on stdout: "ready" once the process runs, "start <n>" once the game has
// started (recovery of an earlier kill included) with n the first step, then "<n>" after
// each step whose save and flush have both completed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "core/PlayerDataController.h"
#include "core/SceneTable.h"
#include "kill/KillValues.h"
#include "platform/store/prefs.h"
#include "platform/store/settings_store.h"
#include "scenes/GameRun.h"

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) _exit(3);  // the test is gone
        done += static_cast<size_t>(n);
    }
}

// Until killed; a step that cannot complete ends the process, which the test reports.
int Run(const char* folder) {
    Say("ready");
    GameRun run({folder, std::string(SceneTable::AdsTesting), 1});
    if (!run.ok() || !PlayerDataController::Instance.alive()) {
        std::fprintf(stderr, "the game did not start: %s\n", run.error().c_str());
        return 1;
    }
    PlayerDataController& store = *PlayerDataController::Instance;
    int n = std::max(store.playerData.PlayerGold, wp::Prefs::get_int(KillValues::kStepKey)) + 1;
    Say("start " + std::to_string(n));
    for (;; ++n) {
        store.playerData.PlayerGold = n;
        if (!store.Save()) {
            std::fprintf(stderr, "the save of step %d failed\n", n);
            return 1;
        }
        wp::Prefs::set_int(KillValues::kStepKey, n);
        wp::Prefs::set_int(KillValues::SlotKey(n % KillValues::kSlots), n);
        wp::Prefs::set_float(KillValues::kFloatKey, KillValues::FloatOf(n));
        wp::Prefs::set_string(KillValues::kTextKey, KillValues::TextOf(n));
        run.frame(1.0 / 60.0);
        if (wp::SettingsStore::find() == nullptr || wp::SettingsStore::find()->dirty()) {
            std::fprintf(stderr, "the settings of step %d were not flushed\n", n);
            return 1;
        }
        Say(std::to_string(n));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        return Run(argv[1]);
    } catch (const std::exception& e) {  // nothing the game expects
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
