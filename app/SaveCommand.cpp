/*
 * Reads a save file whole, decodes it into a record and prints that as JSON, stopping with one
 * error line at the first step that fails.
 */
#include "app/SaveCommand.h"

#include <ostream>
#include <vector>

#include "core/PlayerDataSerializeable.h"
#include "core/PlayerRecordCodec.h"
#include "core/PlayerRecordJson.h"
#include "platform/store/atomic_file.h"

int SaveShow(const std::string& file, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> bytes;
    std::string error;
    // The size limit keeps a wrongly named huge file from being loaded whole.
    if (!wp::read_file(file, bytes, &error, PlayerRecordCodec::kMaxFileBytes)) {
        err << "wildpaw: " << error << "\n";
        return 1;
    }
    PlayerDataSerializeable record;
    if (!PlayerRecordCodec::Decode(bytes, record, &error)) {
        err << "wildpaw: " << file << " is not a player save file: " << error << "\n";
        return 1;
    }
    out << PlayerRecordJson::ToJson(record) << "\n";
    return 0;
}
