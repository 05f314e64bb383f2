// The address of the more-apps catalogue descriptor: `--catalogue-url` when given (http(s)
// only, checked by the command line), else the release setting
// DeploymentSettings::MoreAppsCatalogueUrl. Engine teardown forgets the override.
#pragma once

#include <string>

void SetCatalogueUrlOverride(std::string url);  // empty: the release setting
std::string CatalogueUrl();
