/*
 * Answers the bot's questions by reading the engine's widgets afresh on each call; no result is
 * kept between calls. Both button lookups run through first_pressable, which filters by name and
 * leaves the real test to press_point_of. Texts and bars start from shown, which finds an active
 * object, and then read the widget on it. A missing object or widget gives an empty result, not an
 * error.
 */
#include "autoplay/AutoplayEyes.h"

#include <array>
#include <cctype>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/services/ad_service.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_screen.h"

std::optional<glm::vec2> AutoplayEyes::press_point_of(const wp::GameObject& object) const {
    const auto* button = object.get_component<wp::ButtonWidget>();
    if (button == nullptr || !button->is_running() || !button->interactable()) return {};
    const wp::UiPlacement placed = screen_.place(object);
    // A clipped widget is cut to its clip rectangle, then to the screen, so the point is the
    // centre of what remains visible: a button spanning x 0 to 100 and clipped to start at 60 is
    // pressed at 80, not 50.
    wp::UiRect shown = placed.clipped ? placed.rect.intersect(placed.clip) : placed.rect;
    shown = shown.intersect(screen_.area());
    if (shown.empty()) return {};
    const glm::vec2 at = shown.centre();
    // Another button over this one would take the press.
    if (wp::button_at(engine_, screen_, at) != &object) return {};
    return at;
}

std::optional<glm::vec2> AutoplayEyes::press_point(std::string_view name) const {
    return first_pressable([name](const std::string& n) { return n == name; }, nullptr);
}

std::optional<glm::vec2> AutoplayEyes::press_point_like(std::string_view prefix,
                                                        std::string_view suffix,
                                                        std::string* name) const {
    return first_pressable(
        [&](const std::string& n) {
            // The length test keeps prefix and suffix from sharing characters: "aba" begins with
            // "ab" and ends with "ba", but 3 < 4 rejects it.
            return n.size() >= prefix.size() + suffix.size() && n.starts_with(prefix) &&
                   n.ends_with(suffix);
        },
        name);
}

std::optional<glm::vec2> AutoplayEyes::first_pressable(
    const std::function<bool(const std::string&)>& named, std::string* name) const {
    for (const wp::GameObject* object : wp::active_widgets(engine_)) {
        if (!named(object->name())) continue;
        // A matching button that cannot be pressed does not end the search; a later one with an
        // accepted name may still be pressable.
        if (auto at = press_point_of(*object)) {
            if (name != nullptr) *name = object->name();
            return at;
        }
    }
    return {};
}

const wp::GameObject* AutoplayEyes::shown(std::string_view name) const {
    // An inactive match moves the search on to the next loaded scene.
    for (const wp::Scene* scene : engine_.loaded_scenes())
        if (const wp::GameObject* o = scene->find_object(name); o && o->active_in_hierarchy())
            return o;
    return nullptr;
}

std::string AutoplayEyes::text_of(std::string_view text_object) const {
    const wp::GameObject* object = shown(text_object);
    const auto* text = object != nullptr ? object->get_component<wp::TextWidget>() : nullptr;
    return text != nullptr ? text->text() : std::string();
}

std::optional<float> AutoplayEyes::fill_of(std::string_view image_object) const {
    const wp::GameObject* object = shown(image_object);
    const auto* image = object != nullptr ? object->get_component<wp::ImageWidget>() : nullptr;
    // No image is not the same as an empty one, so callers choose the default: AutoplayHunter
    // takes a missing health bar as full and a missing ring as 0.
    if (image == nullptr) return {};
    return image->fill_amount();
}

std::optional<int> AutoplayEyes::number_in(std::string_view text_object) const {
    const std::string s = text_of(text_object);
    long value = 0;
    bool digits = false;
    for (const char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            value = value * 10 + (c - '0');
            digits = true;
            if (value > 1'000'000'000) return {};
        } else if (digits) {
            // Only the first run of digits counts: "2 of 5" gives 2. A minus sign is skipped like
            // any other character.
            break;
        }
    }
    if (!digits) return {};
    return static_cast<int>(value);
}

std::string AutoplayEyes::scene() const {
    const wp::Scene* scene = engine_.active_scene();
    return scene != nullptr ? scene->name() : std::string();
}

bool AutoplayEyes::loading() {
    const wp::SceneLoader* loader = wp::SceneLoader::find();
    return loader != nullptr && loader->loading();
}

bool AutoplayEyes::full_screen_ad_up() {
    // Either service may be absent, hence the null check below.
    const std::array<wp::AdService*, 2> services = {wp::MediationService::find(),
                                                    wp::DirectAdNetwork::find()};
    for (const wp::AdService* service : services)
        if (service != nullptr)
            for (const wp::ShowingAd& ad : service->showing())
                if (ad.place == wp::ScreenPlace::FullScreen) return true;
    return false;
}
