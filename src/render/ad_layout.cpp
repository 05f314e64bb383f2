/*
 * Computes the ad card rectangles in reference pixels and finds the card under a press, testing
 * full-screen ads before banners.
 */
#include "render/ad_layout.h"

namespace wp {

UiRect ad_card_rect(AdFormat format, ScreenPlace place) {
    if (is_full_screen(format) || place == ScreenPlace::FullScreen)
        return {{0, 0}, {kUiReferenceWidth, kUiReferenceHeight}};
    glm::vec2 size{320, 50};
    if (format == AdFormat::MediumRectangle) size = {300, 250};
    if (format == AdFormat::AdaptiveBanner) size = {kUiReferenceWidth, 60};
    const bool right = place == ScreenPlace::TopRight || place == ScreenPlace::BottomRight;
    const bool bottom = place == ScreenPlace::BottomLeft || place == ScreenPlace::BottomRight;
    // Places other than the right and bottom ones fall to 0, the left or top edge. A medium
    // rectangle at BottomRight starts at (1280 - 300, 720 - 250) = (980, 470).
    const glm::vec2 min{right ? kUiReferenceWidth - size.x : 0.0f,
                        bottom ? kUiReferenceHeight - size.y : 0.0f};
    return {min, min + size};
}

UiRect ad_close_rect() {
    return {{1110, 24}, {1256, 84}};
}

AdCardHit ad_card_hit(const std::vector<ShowingAd>& ads, glm::vec2 reference_point) {
    for (size_t i = 0; i < ads.size(); ++i) {
        if (!is_full_screen(ads[i].info.format)) continue;
        // Nothing under a full-screen ad is reachable, the letterbox included.
        return {i,
                ad_close_rect().contains(reference_point) ? AdCardPart::Close : AdCardPart::Body};
    }
    // Backwards, so that of two overlapping banners the later one wins.
    for (size_t i = ads.size(); i-- > 0;)
        if (ad_card_rect(ads[i].info.format, ads[i].place).contains(reference_point))
            return {i, AdCardPart::Body};
    // The index is 0 here too, so callers must check part before using it.
    return {};
}

}  // namespace wp
