// The ad identifiers: the mediation SDK key and the ad units of both networks.
// Values come from the deployment settings; this holder is never instantiated.
#pragma once

#include <string>

class AdsIDS {
public:
    AdsIDS() = delete;

    // Ad mediation service.
    static const std::string MaxSdkKey;
    static const std::string MaxInterstitialAdID;
    static const std::string MaxRewardedAdID;
    static const std::string MaxBannerAdId;
    static const std::string MaxMRecAdId;
    static const std::string MaxAppOpenAdId;

    // Direct ad network.
    static const std::string admobBannerID;  // standard top banner
    static const std::string admobBannerIDAdaptive;  // adaptive top banner
    static const std::string admboBigBannerID;  // medium-rectangle big banner
    static const std::string admobInterAdID;
    static const std::string admobRewardedAdID;
    static const std::string adMobAppOpenID;
};
