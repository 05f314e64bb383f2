/*
 * Records the visit before opening the store page, which can put the app in the background, then
 * hides the dialog.
 */
#include "menu/RateUsDialog.h"

#include <string>

#include "core/DeploymentSettings.h"
#include "platform/engine/game_object.h"
#include "platform/store/prefs.h"
#include "platform/system/url_opener.h"

void RateUsDialog::RateUs() {
    wp::Prefs::set_int(kRateUsKey, kRated);
    wp::open_url("market://details?id=" + std::string(DeploymentSettings::AppPackageId));
    game_object()->set_active(false);
}
