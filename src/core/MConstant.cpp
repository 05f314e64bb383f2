/*
 * Gives the shared flags their starting values and puts the same values back when the engine
 * resets its statics.
 */
#include "core/MConstant.h"

#include "core/DeploymentSettings.h"
#include "core/SceneTable.h"
#include "platform/engine/static_ref.h"

std::string MConstant::Env_1 = std::string(SceneTable::GamePlay);
std::string MConstant::RATE_US = std::string(DeploymentSettings::StorePageLink);
MConstant::GAME_MODES MConstant::CurrentGameMode = MConstant::GAME_MODES::LEVEL_MODE;

namespace {

// Initialising this constant is what registers the reset; a default changed above must be changed
// here too.
const bool kRegistered = [] {
    wp::on_reset_statics([] {
        MConstant::Env_1 = std::string(SceneTable::GamePlay);
        MConstant::RATE_US = std::string(DeploymentSettings::StorePageLink);
        MConstant::CurrentGameMode = MConstant::GAME_MODES::LEVEL_MODE;
    });
    return true;
}();

}  // namespace
