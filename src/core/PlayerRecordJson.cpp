#include "core/PlayerRecordJson.h"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/PlayerDataSerializeable.h"

namespace {

// JSON numbers are doubles; widening a float directly would print 0.1f as
// 0.10000000149011612. Going through the float's shortest text gives the double that
// prints the same short text and still reads back as the same float.
double ShortestDouble(float value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return value;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace

std::string PlayerRecordJson::ToJson(const PlayerDataSerializeable& r, int indent) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PlayerDefaultData& d : r.PlayerList) {
        list.push_back({{"ID", d.ID},
                        {"UnlockPrice", d.UnlockPrice},
                        {"Health", ShortestDouble(d.Health)},
                        {"Damage", ShortestDouble(d.Damage)},
                        {"Thirst", ShortestDouble(d.Thirst)},
                        {"Hunger", ShortestDouble(d.Hunger)},
                        {"isLocked", d.isLocked}});
    }
    nlohmann::ordered_json j = {{"PlayerGold", r.PlayerGold},
                                {"PlayerCash", r.PlayerCash},
                                {"PlayerList", list},
                                {"CurrentSelectedPlayer", r.CurrentSelectedPlayer},
                                {"SelectedPlayer_temp", r.SelectedPlayer_temp},
                                {"CurrentMode", r.CurrentMode},
                                {"isSoundOn", r.isSoundOn},
                                {"isMusicOn", r.isMusicOn},
                                {"issoundwithMusic", r.issoundwithMusic}};
    return j.dump(indent);
}
