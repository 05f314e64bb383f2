// Where the ad cards sit on the 1280x720 reference screen and what a press on them hits.
// The window draws and hit-tests from the same rectangles, so a click lands where the
// card shows.
//
// A full-screen ad covers the whole window (the letterbox too) and takes every press; its
// close button sits at the top right. Banners are cards at their screen corner: a top
// banner 320x50, an adaptive banner the full width and 60 high, a medium rectangle 300x250.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/services/ad_format.h"
#include "platform/services/ad_service.h"
#include "platform/ui/ui_screen.h"

namespace wp {

// The card of `format` at `place`, in reference pixels (a full-screen card: the reference
// screen).
UiRect ad_card_rect(AdFormat format, ScreenPlace place);
// The close button of a full-screen card, in reference pixels.
UiRect ad_close_rect();

enum class AdCardPart { None, Body, Close };

struct AdCardHit {
    size_t index = 0;  // into the list hit-tested
    AdCardPart part = AdCardPart::None;
};

// What a press at `reference_point` hits among `ads` (as showing() lists them: a full-screen
// ad first, which takes every press; otherwise the banner drawn last on top).
AdCardHit ad_card_hit(const std::vector<ShowingAd>& ads, glm::vec2 reference_point);

}  // namespace wp
