// The ad cards' places and what a press hits: the window draws and hit-tests from the same
// rectangles, so these are where a player's click on a card lands.
#include <gtest/gtest.h>

#include <vector>

#include "render/ad_layout.h"

namespace {

wp::ShowingAd Ad(wp::AdFormat format, wp::ScreenPlace place, const char* unit) {
    return {{"mediation", format, unit}, place, 0};
}

TEST(AdLayout, BannersSitAtTheirCornersInTheirSizes) {
    struct Case {
        wp::AdFormat format;
        wp::ScreenPlace place;
        glm::vec2 min, max;
    };
    const std::vector<Case> cases{
        {wp::AdFormat::TopBanner, wp::ScreenPlace::TopRight, {960, 0}, {1280, 50}},
        {wp::AdFormat::TopBanner, wp::ScreenPlace::BottomLeft, {0, 670}, {320, 720}},
        {wp::AdFormat::MediumRectangle, wp::ScreenPlace::BottomLeft, {0, 470}, {300, 720}},
        {wp::AdFormat::MediumRectangle, wp::ScreenPlace::TopRight, {980, 0}, {1280, 250}},
        {wp::AdFormat::AdaptiveBanner, wp::ScreenPlace::TopRight, {0, 0}, {1280, 60}},
        {wp::AdFormat::Interstitial, wp::ScreenPlace::FullScreen, {0, 0}, {1280, 720}},
    };
    for (const Case& c : cases) {
        const wp::UiRect r = wp::ad_card_rect(c.format, c.place);
        EXPECT_EQ(r.min, c.min) << wp::ad_format_name(c.format);
        EXPECT_EQ(r.max, c.max) << wp::ad_format_name(c.format);
    }
}

TEST(AdLayout, AFullScreenAdTakesEveryPressAndItsCloseButtonClosesIt) {
    // As showing() lists them: the full-screen ad first, banners after it.
    const std::vector<wp::ShowingAd> ads{
        Ad(wp::AdFormat::Rewarded, wp::ScreenPlace::FullScreen, "video"),
        Ad(wp::AdFormat::TopBanner, wp::ScreenPlace::TopRight, "strip"),
    };
    const glm::vec2 close = wp::ad_close_rect().centre();
    struct Case {
        glm::vec2 point;
        wp::AdCardPart part;
    };
    // The close button, the body, a banner's place under the card, the letterbox.
    for (const Case& c :
         {Case{close, wp::AdCardPart::Close}, Case{{640, 360}, wp::AdCardPart::Body},
          Case{{1000, 10}, wp::AdCardPart::Body}, Case{{-50, 360}, wp::AdCardPart::Body}}) {
        const wp::AdCardHit hit = wp::ad_card_hit(ads, c.point);
        EXPECT_EQ(hit.index, 0U);
        EXPECT_EQ(hit.part, c.part) << c.point.x << "," << c.point.y;
    }
    // The close button is within the reference screen and clear of its edges.
    EXPECT_GT(wp::ad_close_rect().min.y, 0);
    EXPECT_LT(wp::ad_close_rect().max.x, 1280);
}

TEST(AdLayout, WithoutAFullScreenAdOnlyABannersCardTakesThePress) {
    const std::vector<wp::ShowingAd> ads{
        Ad(wp::AdFormat::AdaptiveBanner, wp::ScreenPlace::TopRight, "wide"),
        Ad(wp::AdFormat::TopBanner, wp::ScreenPlace::TopRight, "strip"),
        Ad(wp::AdFormat::MediumRectangle, wp::ScreenPlace::BottomLeft, "box"),
    };
    // Where two overlap, the one drawn last (on top) takes it.
    EXPECT_EQ(wp::ad_card_hit(ads, {1200, 20}).index, 1U);
    EXPECT_EQ(wp::ad_card_hit(ads, {100, 20}).index, 0U);
    EXPECT_EQ(wp::ad_card_hit(ads, {150, 600}).index, 2U);
    for (const glm::vec2 p : {glm::vec2{640, 360}, glm::vec2{310, 600}, glm::vec2{150, 460}})
        EXPECT_EQ(wp::ad_card_hit(ads, p).part, wp::AdCardPart::None) << p.x << "," << p.y;
    EXPECT_EQ(wp::ad_card_hit({}, {640, 360}).part, wp::AdCardPart::None);
}

}  // namespace
