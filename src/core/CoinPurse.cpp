/*
 * Pays coins either straight into the player record or through an installed function, which alone
 * decides what that payment does.
 */
#include "core/CoinPurse.h"

#include "core/PlayerDataController.h"
#include "core/PlayerDataSerializeable.h"
#include "platform/engine/static_ref.h"

namespace {

CoinPurse::Payer payer = nullptr;

// Initialising this constant registers the reset, so no payer outlives a statics reset.
const bool kRegistered = [] {
    wp::on_reset_statics([] { payer = nullptr; });
    return true;
}();

}  // namespace

void CoinPurse::Open(Payer menuPayer) {
    payer = menuPayer;
}

bool CoinPurse::IsOpen() {
    return payer != nullptr;
}

int32_t CoinPurse::Pay(int32_t amount) {
    // A reference, so the assignment below changes the record that Save() then stores.
    int32_t& gold = PlayerDataController::Instance->playerData.PlayerGold;
    const int32_t before = gold;
    gold = GoldAfterPayment(before, amount);
    PlayerDataController::Instance->Save();
    return before;
}

bool CoinPurse::PayThroughMenu(int32_t amount) {
    if (payer == nullptr) return false;
    payer(amount);
    return true;
}
