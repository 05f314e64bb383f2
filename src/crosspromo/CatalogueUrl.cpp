/*
 * Chooses the catalogue address anew at each call, from one override string shared by the setter
 * and the getter.
 */
#include "crosspromo/CatalogueUrl.h"

#include <utility>

#include "core/DeploymentSettings.h"
#include "platform/engine/static_ref.h"

namespace {

std::string& Override() {
    static std::string url;
    // Runs once, on first use, so the reset is registered before an override can be stored.
    static const bool registered = [] {
        wp::on_reset_statics([] { Override().clear(); });
        return true;
    }();
    (void)registered;
    return url;
}

}  // namespace

void SetCatalogueUrlOverride(std::string url) {
    Override() = std::move(url);
}

std::string CatalogueUrl() {
    const std::string& url = Override();
    return url.empty() ? std::string(DeploymentSettings::MoreAppsCatalogueUrl) : url;
}
