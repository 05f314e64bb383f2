// The player's coins as every payer reaches them: play and the reward offers pay through
// here, so they need not reach the menu manager's scene.
//
// The purse opens when the run's first menu manager is made, which installs its AddGold
// (the record and the menu's count-up) as the way coins are paid, and stays open for the
// rest of the run, after the menu scene closed too: a reward of play is paid because the
// player came through the menu. A run that starts straight in play has no menu manager, and
// the rewards that go through the menu pay nothing there.
#pragma once

#include <cstdint>

class CoinPurse {
public:
    using Payer = void (*)(int32_t amount);

    // The menu manager, when it is made. A reset of the statics closes the purse.
    static void Open(Payer payer);
    // A menu manager was made in this run.
    static bool IsOpen();

    // Adds `amount` coins to the player record (bounded as GoldAfterPayment) and saves it.
    // Returns the balance before the payment.
    static int32_t Pay(int32_t amount);
    // Pays through the menu's payer while the purse is open; tells whether it paid.
    static bool PayThroughMenu(int32_t amount);
};
