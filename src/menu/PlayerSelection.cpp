#include "menu/PlayerSelection.h"

wp::StaticRef<PlayerSelection> PlayerSelection::Instance;

void PlayerSelection::awake() {}
void PlayerSelection::on_enable() {}
void PlayerSelection::on_disable() {}
void PlayerSelection::Select_Player(int) {}
void PlayerSelection::NextPlayer() {}
void PlayerSelection::PreviousPlayer() {}
void PlayerSelection::refreshContent() {}
void PlayerSelection::EuiptThisPlayer() {}
void PlayerSelection::Unlock() {}
void PlayerSelection::Congurlation() {}
