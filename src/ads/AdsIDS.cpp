/*
 * Copies the deployment settings' ad identifiers into constant strings during static
 * initialisation. The order of that across source files is not fixed, so another file's static
 * initialiser must not read them; code running after start-up can.
 */
#include "ads/AdsIDS.h"

#include "core/DeploymentSettings.h"

const std::string AdsIDS::MaxSdkKey{DeploymentSettings::MaxSdkKey};
const std::string AdsIDS::MaxInterstitialAdID{DeploymentSettings::MaxInterstitialAdID};
const std::string AdsIDS::MaxRewardedAdID{DeploymentSettings::MaxRewardedAdID};
const std::string AdsIDS::MaxBannerAdId{DeploymentSettings::MaxBannerAdId};
const std::string AdsIDS::MaxMRecAdId{DeploymentSettings::MaxMRecAdId};
const std::string AdsIDS::MaxAppOpenAdId{DeploymentSettings::MaxAppOpenAdId};

// The standard and adaptive banners have separate units, and AdmobManager::RequestAdmobBanner
// picks the one matching its format.
const std::string AdsIDS::admobBannerID{DeploymentSettings::admobBannerID};
const std::string AdsIDS::admobBannerIDAdaptive{DeploymentSettings::admobBannerIDAdaptive};
const std::string AdsIDS::admboBigBannerID{DeploymentSettings::admboBigBannerID};
const std::string AdsIDS::admobInterAdID{DeploymentSettings::admobInterAdID};
const std::string AdsIDS::admobRewardedAdID{DeploymentSettings::admobRewardedAdID};
const std::string AdsIDS::adMobAppOpenID{DeploymentSettings::adMobAppOpenID};
