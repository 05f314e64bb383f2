// The whole crash-safe Save of the player record to disk: encode, temporary file, rename,
// with and without waiting for the disk (the flush).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "platform/engine/engine.h"
#include "platform/store/persistent_data.h"

namespace {

void BM_SaveRecord(benchmark::State& state) {
    // On the real disk, not tmpfs, so the flush costs what it costs a player.
    std::string pattern = (std::filesystem::current_path() / "wildpaw-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    wp::set_persistent_data_path(folder);
    {
        wp::Engine engine;
        wp::ObjectTemplate tpl{
            "Store", [](wp::GameObject& root) {
                root.add_component_with<PlayerData>(
                    [](PlayerData& d) { d.PlayerList = PlayerData::GameCharacters(); });
                root.add_component_with<PlayerDataController>(
                    [&root](PlayerDataController& c) { c.PlayerDataObject = &root; });
            }};
        PlayerDataController* store =
            engine.instantiate(tpl)->get_component<PlayerDataController>();
        store->flushOnSave = state.range(0) != 0;
        for (auto _ : state) {
            store->playerData.PlayerGold += 1;
            store->Save();
        }
    }
    std::filesystem::remove_all(folder);
    state.SetLabel(state.range(0) != 0 ? "flush" : "no flush");
}
BENCHMARK(BM_SaveRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
