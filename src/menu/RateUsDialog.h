// RateUsDialog: the rate dialog. Its button opens the app's own store page, remembers that
// the player went there ("RateUs" = 6676; nothing reads it yet) and closes the dialog.
#pragma once

#include <string_view>

#include "platform/engine/component.h"

class RateUsDialog : public wp::Component {
public:
    static constexpr std::string_view kRateUsKey = "RateUs";
    static constexpr int kRated = 6676;

    void RateUs();
};
