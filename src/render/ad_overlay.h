// AdOverlay: the ads the two services have on screen, drawn over the HUD, and the presses
// that reach them; the services' debugging screens.
//
// A full-screen ad is a card over the whole window: a coloured panel with the format's name,
// the network, a countdown and a "Close" button (a rewarded video says its reward comes
// when the countdown ends; closing earlier earns nothing). While it is up the game gets no
// press and no key: a press on the close button closes the ad (AdService::close), a press
// anywhere else on it is a click on the ad (AdService::click). Escape (or a controller's
// Start), like a phone's back button on an interstitial, closes it as the button does.
// Banners are cards at their corners (render/ad_layout.h); a press on one clicks it and
// does not reach the game. The texts are neutral placeholders, never an advertiser's.
//
// Closes and clicks are reported to the input journal (platform/input/input_journal.h).
//
// Looking does not start the services: before the game first uses them there is nothing
// to draw.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/services/ad_service.h"

struct ImFont;

namespace wp {

class UiScreen;

class AdOverlay {
public:
    // Reads what the services show now; once before the frame's input and again before
    // drawing.
    void refresh();
    // A full-screen ad is up: the game's widgets and input get nothing.
    bool covers_game() const;
    // A press at `window_point`; true when a card took it (the game must not see it).
    bool press(const UiScreen& screen, glm::vec2 window_point);
    // Escape or the back button: closes the full-screen ad; true when there was one.
    bool back();
    // Draws the cards (banners over the HUD, a full-screen card over everything) and the
    // open debugging screens. Inside the HUD's ImGui frame.
    void draw(const UiScreen& screen, ImFont* font, ImFont* bold);

private:
    void draw_full_screen(const UiScreen& screen, const ShowingAd& ad, ImFont* font,
                          ImFont* bold) const;
    void draw_banner(const UiScreen& screen, const ShowingAd& ad, ImFont* font, ImFont* bold) const;
    // Reports a close or click of the ad at `index` to the input journal.
    void journal(bool close, size_t index) const;
    static void draw_debugger(AdService& service, const UiScreen& screen, ImFont* font);

    std::vector<ShowingAd> ads_;  // full-screen first
    std::vector<AdService*> owners_;  // the service of each
};

}  // namespace wp
