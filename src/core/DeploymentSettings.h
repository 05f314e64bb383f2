// Deployment settings: every value that belongs to a particular release of the game rather
// than to its code — ad unit identifiers, the mediation SDK key, store and policy links,
// the cross-promotion catalogue address. One place, so a release changes only this file.
//
// The identifiers below are placeholders of the right shape for a development build.
#pragma once

#include <string_view>

namespace DeploymentSettings {

// The app's own package identifier and its store pages.
inline constexpr std::string_view AppPackageId = "com.wildpaw.survival";
inline constexpr std::string_view StorePageLink =
    "https://play.example.com/store/apps/details?id=com.wildpaw.survival";
// The store's web page of an app is this followed by its package identifier: where a
// "market://details?id=X" link goes on a system without the store app.
inline constexpr std::string_view StoreWebDetailsPrefix =
    "https://play.example.com/store/apps/details?id=";
static_assert(StorePageLink.substr(0, StoreWebDetailsPrefix.size()) == StoreWebDetailsPrefix &&
                  StorePageLink.substr(StoreWebDetailsPrefix.size()) == AppPackageId,
              "the store page is the web store page of the app's own package");
inline constexpr std::string_view DeveloperPageLink =
    "https://play.example.com/store/apps/developer?id=Wildpaw+Games";
inline constexpr std::string_view PrivacyPolicyLink = "https://wildpaw.example.com/privacy";
inline constexpr std::string_view MoreAppsCatalogueUrl =
    "https://wildpaw.example.com/moreapps.json";

// Ad mediation service.
inline constexpr std::string_view MaxSdkKey = "dev-mediation-sdk-key";
inline constexpr std::string_view MaxInterstitialAdID = "dev-mediation-interstitial";
inline constexpr std::string_view MaxRewardedAdID = "dev-mediation-rewarded";
inline constexpr std::string_view MaxBannerAdId = "dev-mediation-banner";
inline constexpr std::string_view MaxMRecAdId = "dev-mediation-mrec";
inline constexpr std::string_view MaxAppOpenAdId = "dev-mediation-app-open";

// Direct ad network.
inline constexpr std::string_view admobBannerID = "dev-direct-banner";
inline constexpr std::string_view admobBannerIDAdaptive = "dev-direct-banner-adaptive";
inline constexpr std::string_view admboBigBannerID = "dev-direct-big-banner";
inline constexpr std::string_view admobInterAdID = "dev-direct-interstitial";
inline constexpr std::string_view admobRewardedAdID = "dev-direct-rewarded";
inline constexpr std::string_view adMobAppOpenID = "dev-direct-app-open";

}  // namespace DeploymentSettings
