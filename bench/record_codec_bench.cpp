/*
 * Times encoding a five-character player record to bytes and decoding it back, each reporting
 * throughput in encoded bytes per second.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/PlayerRecordCodec.h"

namespace {

// A typical save: five characters, the first one bought.
PlayerDataSerializeable FiveCharacters() {
    PlayerDataSerializeable record;
    record.PlayerGold = 2750;
    record.CurrentSelectedPlayer = 0;
    record.SelectedPlayer_temp = 3;
    for (int32_t i = 0; i < 5; ++i) {
        const auto f = static_cast<float>(i);
        // Entry 3, for example, is {3, 1500, 63, 55, 30.5, 25.25, true}.
        record.PlayerList.Add({i, 500 * i, 60.0f + f, 40.0f + 5.0f * f, 30.5f, 25.25f, i != 0});
    }
    return record;
}

void BM_EncodeRecord(benchmark::State& state) {
    const PlayerDataSerializeable record = FiveCharacters();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        PlayerRecordCodec::Encode(record, out);
        benchmark::DoNotOptimize(out.data());
        // With the buffer's pointer escaped above, this makes the compiler treat the encoded bytes
        // as read, so their writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    // Counts the final buffer size once per iteration, which relies on Encode replacing the
    // contents instead of appending.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_EncodeRecord);

void BM_DecodeRecord(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    PlayerRecordCodec::Encode(FiveCharacters(), bytes);
    // Shared by all iterations, so every decode after the first lands on an already filled record.
    PlayerDataSerializeable record;
    for (auto _ : state) {
        const bool ok = PlayerRecordCodec::Decode(bytes, record);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeRecord);

}  // namespace
