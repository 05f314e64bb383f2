// The player record as JSON text, for people and tools (`wildpaw save show`): the fields
// in record order, floats in the shortest form that reads back to the same value.
#pragma once

#include <string>

struct PlayerDataSerializeable;

class PlayerRecordJson {
public:
    static std::string ToJson(const PlayerDataSerializeable& record, int indent = 2);
};
