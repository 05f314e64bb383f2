/*
 * Gathers the ads of both services into one ordered list, then draws and hit-tests from it.
 * refresh() fills ads_ and owners_ side by side; covers_game(), press() and back() work on what
 * the last refresh() left there. press() and back() write the event to the journal and then hand
 * it to the service that owns the ad. draw() refreshes again and layers its output through ImGui:
 * banners on the background list, debugging screens as windows, full-screen cards on the
 * foreground list.
 */
#include "render/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui.h>

#include "platform/input/input_journal.h"
#include "platform/ui/ui_screen.h"
#include "render/ad_layout.h"
#include "render/hud_renderer.h"

namespace wp {
namespace {

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

// The name a player reads on the card.
const char* card_title(AdFormat format) {
    // There is no default case, so a compiler that checks enum switches can point out a format
    // without a title.
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::AppOpen:
            return "App-open ad";
        case AdFormat::TopBanner:
            return "Banner";
        case AdFormat::MediumRectangle:
            return "Medium rectangle";
        case AdFormat::AdaptiveBanner:
            return "Adaptive banner";
    }
    return "Ad";
}

// Each full-screen format has a colour of its own, so a picture tells them apart.
ImU32 backdrop(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return IM_COL32(24, 96, 64, 255);
        case AdFormat::AppOpen:
            return IM_COL32(84, 40, 116, 255);
        default:
            return IM_COL32(28, 58, 124, 255);
    }
}

// The small "Ad" badge every card carries, its top-left corner at `at` (window pixels).
void ad_badge(ImDrawList* list, ImFont* bold, glm::vec2 at, float s) {
    const glm::vec2 size{40 * s, 24 * s};
    list->AddRectFilled(im(at), im(at + size), IM_COL32(240, 196, 64, 255), 4 * s);
    centred_text(list, bold, 17 * s, at + size * 0.5f, "Ad", IM_COL32(30, 30, 30, 255));
}

}  // namespace

// Rebuilds both lists together: owners_[i] must stay the service of ads_[i], since presses are
// routed by that index. When both services show a full-screen ad, the mediation one lands at index
// 0, takes the presses and is drawn on top.
void AdOverlay::refresh() {
    ads_.clear();
    owners_.clear();
    AdService* services[] = {MediationService::find(), DirectAdNetwork::find()};
    std::vector<ShowingAd> showing[2];
    // Each service is asked once, so both passes below sort the same snapshot and an ad cannot be
    // listed twice or dropped between them.
    for (int i = 0; i < 2; ++i)
        if (services[i] != nullptr) showing[i] = services[i]->showing();
    // Full-screen ads first, then the banners.
    for (const bool full_screen : {true, false})
        for (int i = 0; i < 2; ++i)
            for (const ShowingAd& ad : showing[i])
                if (is_full_screen(ad.info.format) == full_screen) {
                    ads_.push_back(ad);
                    owners_.push_back(services[i]);
                }
}

bool AdOverlay::covers_game() const {
    // Looking at the front is enough because refresh() puts full-screen ads before banners.
    return !ads_.empty() && is_full_screen(ads_.front().info.format);
}

// `index` must be valid in ads_ and owners_; nothing checks it here.
void AdOverlay::journal(bool close, size_t index) const {
    JournalEvent e;
    e.kind = close ? JournalEvent::Kind::AdClose : JournalEvent::Kind::AdClick;
    e.key = ads_[index].info.ad_unit_id;
    // Tells the two services apart in the journal: true when the owner is not the mediation
    // service.
    e.direct = owners_[index] != MediationService::find();
    journal_input(e);
}

bool AdOverlay::press(const UiScreen& screen, glm::vec2 window_point) {
    // The cards are laid out in reference pixels, so the press is converted first; a press in the
    // letterbox gives coordinates outside 1280x720, which a full-screen ad still takes.
    const AdCardHit hit = ad_card_hit(ads_, screen.to_reference(window_point));
    if (hit.part == AdCardPart::None) return false;
    const std::string& unit = ads_[hit.index].info.ad_unit_id;
    // Journalled before the service is called, so the entry is made from the ad as it was listed
    // when pressed.
    journal(hit.part == AdCardPart::Close, hit.index);
    if (hit.part == AdCardPart::Close)
        owners_[hit.index]->close(unit);
    else
        owners_[hit.index]->click(unit);
    return true;
}

bool AdOverlay::back() {
    if (!covers_game()) return false;
    // Index 0 is the full-screen ad, as covers_game() has just confirmed.
    journal(true, 0);
    owners_.front()->close(ads_.front().info.ad_unit_id);
    return true;
}

void AdOverlay::draw(const UiScreen& screen, ImFont* font, ImFont* bold) {
    refresh();
    // Banners under any window (a panel, a debugging screen) and above the HUD.
    for (const ShowingAd& ad : ads_)
        if (!is_full_screen(ad.info.format)) draw_banner(screen, ad, font, bold);
    AdService* services[] = {MediationService::find(), DirectAdNetwork::find()};
    for (AdService* service : services)
        if (service != nullptr && service->debugger_visible())
            draw_debugger(*service, screen, font);
    // The one that takes the presses is drawn last, on top.
    for (size_t i = ads_.size(); i-- > 0;)
        if (is_full_screen(ads_[i].info.format)) draw_full_screen(screen, ads_[i], font, bold);
}

void AdOverlay::draw_full_screen(const UiScreen& screen, const ShowingAd& ad, ImFont* font,
                                 ImFont* bold) const {
    // The foreground list is drawn over every ImGui window, so the card also hides an open
    // debugging screen.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float s = screen.scale();
    auto at = [&screen](float x, float y) { return screen.to_window({x, y}); };
    // Uses raw window pixels rather than at(), which would leave the letterbox uncovered: a
    // 1280x800 window has a 40 pixel strip above and below the reference area.
    list->AddRectFilled({0, 0},
                        {static_cast<float>(screen.width()), static_cast<float>(screen.height())},
                        backdrop(ad.info.format));
    list->AddRectFilled(im(at(160, 130)), im(at(1120, 610)), IM_COL32(255, 255, 255, 36), 24 * s);
    ad_badge(list, bold, at(24, 24), s);
    centred_text(list, bold, 60 * s, at(640, 210), card_title(ad.info.format), IM_COL32_WHITE);
    centred_text(list, font, 34 * s, at(640, 300), "Sample ad", IM_COL32(235, 235, 235, 255));
    centred_text(list, font, 26 * s, at(640, 350), "Your ad here", IM_COL32(210, 210, 210, 255));
    centred_text(list, font, 22 * s, at(640, 410), "Network: " + ad.info.network,
                 IM_COL32(200, 210, 230, 255));
    // Rounds up so that 4.2 seconds reads 5 and 0 shows only at the end. The small subtraction
    // keeps rounding noise just above 5 from showing 6; the max below keeps an overrun from
    // showing a negative count.
    const int left = static_cast<int>(std::ceil(ad.seconds_left - 1e-6));
    const std::string count = std::to_string(std::max(0, left)) + " s";
    if (ad.info.format == AdFormat::Rewarded) {
        centred_text(list, bold, 30 * s, at(640, 490), "Reward in " + count,
                     IM_COL32(250, 230, 140, 255));
        centred_text(list, font, 22 * s, at(640, 540),
                     "The reward comes when the countdown ends; closing now earns nothing",
                     IM_COL32(220, 220, 220, 255), 900 * s);
    } else {
        centred_text(list, bold, 30 * s, at(640, 500), "Closes in " + count,
                     IM_COL32(250, 230, 140, 255));
    }
    const UiRect close = ad_close_rect();
    list->AddRectFilled(im(screen.to_window(close.min)), im(screen.to_window(close.max)),
                        IM_COL32(18, 18, 22, 235), 12 * s);
    list->AddRect(im(screen.to_window(close.min)), im(screen.to_window(close.max)),
                  IM_COL32(255, 255, 255, 230), 12 * s, 0, 2 * s);
    centred_text(list, bold, 26 * s, screen.to_window(close.centre()), "Close", IM_COL32_WHITE);
}

void AdOverlay::draw_banner(const UiScreen& screen, const ShowingAd& ad, ImFont* font,
                            ImFont* bold) const {
    // The background list lies behind every ImGui window, so panels cover the banners.
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const float s = screen.scale();
    const UiRect r = ad_card_rect(ad.info.format, ad.place);
    const glm::vec2 a = screen.to_window(r.min), b = screen.to_window(r.max);
    list->AddRectFilled(im(a), im(b), IM_COL32(238, 236, 226, 255), 6 * s);
    // The border is at least one pixel thick, so it does not fade out when the scale drops below
    // 1.
    list->AddRect(im(a), im(b), IM_COL32(110, 110, 110, 255), 6 * s, 0, std::max(1.0f, s));
    const ImU32 ink = IM_COL32(40, 44, 52, 255);
    if (ad.info.format == AdFormat::MediumRectangle) {
        ad_badge(list, bold, a + glm::vec2(8, 8) * s, s);
        // Offsets from the centre are in reference pixels and scaled by s. The card is 250 high,
        // so the network name at +90 sits 35 above the bottom edge.
        const glm::vec2 c = (a + b) * 0.5f;
        centred_text(list, bold, 28 * s, c + glm::vec2(0, -30) * s, "Your ad here", ink);
        centred_text(list, font, 20 * s, c + glm::vec2(0, 10) * s, "Sample ad", ink);
        centred_text(list, font, 17 * s, c + glm::vec2(0, 90) * s, ad.info.network, ink);
        return;
    }
    // The badge is 24 high, so moving up 12 from the middle centres it vertically.
    ad_badge(list, bold, {a.x + 8 * s, (a.y + b.y) * 0.5f - 12 * s}, s);
    // Shifted right by 22 to clear the badge, which ends 48 from the left edge: on a 320 wide
    // banner the text centres at 182, close to the middle of the remaining space (184).
    centred_text(list, font, 19 * s, {(a.x + b.x) * 0.5f + 22 * s, (a.y + b.y) * 0.5f},
                 "Sample ad - " + ad.info.network, ink);
}

void AdOverlay::draw_debugger(AdService& service, const UiScreen& screen, ImFont* font) {
    const float s = screen.scale();
    // ImGui identifies a window by its title, so the network name keeps the two services' screens
    // apart.
    const std::string title = "Ad debugging screen: " + service.network_name();
    // Position and size apply only when the window appears; setting them every frame would undo
    // the user's moving and resizing.
    ImGui::SetNextWindowPos(im(screen.to_window({340, 120})), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize({600 * s, 420 * s}, ImGuiCond_Appearing);
    bool open = true;
    ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoSavedSettings);
    ImGui::PushFont(font);
    // Scales the font to 18 reference pixels whatever size it was loaded at: a 36 pixel font at
    // scale 1 gets a factor of 0.5.
    ImGui::SetWindowFontScale(18 * s / font->FontSize);
    const AdConfiguration config = service.configuration();
    ImGui::Text("Network: %s", service.network_name().c_str());
    ImGui::Text("Initialised: %s", service.is_initialized() ? "yes" : "no");
    if (!config.country_code.empty()) ImGui::Text("Country: %s", config.country_code.c_str());
    const std::vector<AdUnitStatus> units = service.units();
    if (units.empty()) ImGui::TextUnformatted("No ad unit asked for yet");
    // EndTable() may be called only when BeginTable() returned true, hence its place inside this
    // block.
    if (!units.empty() && ImGui::BeginTable("units", 3, ImGuiTableFlags_Borders)) {
        ImGui::TableSetupColumn("Format");
        ImGui::TableSetupColumn("Unit id");
        ImGui::TableSetupColumn("State");
        ImGui::TableHeadersRow();
        for (const AdUnitStatus& u : units) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            const std::string_view format = ad_format_name(u.info.format);
            // A string_view need not end in a null character, so the end is passed explicitly.
            ImGui::TextUnformatted(format.data(), format.data() + format.size());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(u.info.ad_unit_id.c_str());
            ImGui::TableNextColumn();
            const std::string_view state = ad_unit_state_name(u.state);
            ImGui::TextUnformatted(state.data(), state.data() + state.size());
        }
        ImGui::EndTable();
    }
    if (ImGui::Button("Close")) open = false;
    ImGui::PopFont();
    ImGui::End();
    // Both the title bar's cross and the button clear `open`. The service is told after End(),
    // once the window, which must be ended in any case, is complete.
    if (!open) service.hide_debugger();
}

}  // namespace wp
