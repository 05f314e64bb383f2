/*
 * Turns the engine's present state into one JSON text and can write it to a file. The widget list
 * comes from active_widgets() and each rectangle from UiScreen::place(), the same calls that hit
 * testing uses, so the dump agrees with what a press would meet. Small helpers round the numbers
 * and shape vectors, rectangles and paths; the file writer only adds the atomic write and error
 * reporting.
 */
#include "platform/ui/ui_dump.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/atomic_file.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/minimap.h"
#include "platform/ui/slider_widget.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/view_pose.h"

namespace wp {
namespace {

// Keeps three decimals: 0.12345 becomes 0.123. A value such as -0.0002 rounds to negative zero,
// which compares equal to 0.0 and is replaced by it.
double rounded(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

nlohmann::json vec(const glm::vec3& v) {
    return {rounded(v.x), rounded(v.y), rounded(v.z)};
}

// Collects names from the object up to its root, then joins them in reverse. Pointers to the names
// avoid copying each string twice.
std::string path_of(const GameObject& object) {
    std::vector<const std::string*> names{&object.name()};
    for (const GameObject* p = object.parent(); p != nullptr; p = p->parent())
        names.push_back(&p->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

// Writes the corner and the extent, not the two corners that UiRect stores.
nlohmann::json rect_json(const UiRect& r) {
    return {rounded(r.min.x), rounded(r.min.y), rounded(r.size().x), rounded(r.size().y)};
}

// The object must carry a UiLayout, since place() dereferences it; active_widgets() returns only
// such objects. Fields are filled by component, not by kind: a button that also has an image
// reports kind "button" together with a fill.
nlohmann::json widget_json(const GameObject& object, const UiScreen& screen) {
    const auto* button = object.get_component<ButtonWidget>();
    const auto* image = object.get_component<ImageWidget>();
    const auto* text = object.get_component<TextWidget>();
    const auto* slider = object.get_component<SliderWidget>();
    nlohmann::json w;
    w["path"] = path_of(object);
    w["scene"] = object.scene() != nullptr ? object.scene()->name() : "";
    w["kind"] = button != nullptr                            ? "button"
                : image != nullptr                           ? "image"
                : slider != nullptr                          ? "slider"
                : text != nullptr                            ? "text"
                : object.get_component<Minimap>() != nullptr ? "minimap"
                                                             : "layout";
    // A button's label takes precedence over a text widget on the same object.
    if (button != nullptr)
        w["text"] = button->label;
    else if (text != nullptr)
        w["text"] = text->text();
    else
        w["text"] = nullptr;
    w["fill"] = image != nullptr ? nlohmann::json(rounded(image->fill_amount())) : nullptr;
    w["value"] = slider != nullptr ? nlohmann::json(rounded(slider->value())) : nullptr;
    w["max"] = slider != nullptr ? nlohmann::json(rounded(slider->max_value())) : nullptr;
    w["interactable"] = button != nullptr ? nlohmann::json(button->interactable()) : nullptr;
    const UiPlacement placed = screen.place(object);
    w["rect"] = rect_json(placed.rect);
    w["clip"] = placed.clipped ? rect_json(placed.clip) : nlohmann::json(nullptr);
    w["visible"] = placed.visible();
    return w;
}

}  // namespace

std::string ui_dump_json(const Engine& engine, int window_width, int window_height) {
    const UiScreen screen(window_width, window_height);
    nlohmann::json out;
    out["time"] = rounded(engine.game_time());
    const Scene* active = engine.active_scene();
    out["scene"] = active != nullptr ? active->name() : "";
    out["screen"] = {{"width", screen.width()}, {"height", screen.height()}};
    const ViewPose view = current_view(engine);
    if (view.found) {
        // The view's +z axis in world space gives the angles: (0, 0.5, 0.866) has yaw 0 and pitch
        // 30, and +x has yaw 90. The clamp matters because rounding can push f.y just past 1,
        // where asin gives NaN.
        const glm::vec3 f = view.rotation * glm::vec3(0, 0, 1);
        out["camera"] = {{"position", vec(view.position)},
                         {"rotation",
                          {rounded(view.rotation.w), rounded(view.rotation.x),
                           rounded(view.rotation.y), rounded(view.rotation.z)}},
                         {"yaw", rounded(glm::degrees(std::atan2(f.x, f.z)))},
                         {"pitch", rounded(glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f))))}};
    } else {
        out["camera"] = nullptr;
    }
    if (view.has_focus)
        out["focus"] = {{"position", vec(view.focus)}, {"yaw", rounded(view.focus_yaw)}};
    else
        out["focus"] = nullptr;
    // Created as an array explicitly, so a screen without widgets gives [] and not null. The order
    // is that of active_widgets(), lowest first.
    nlohmann::json widgets = nlohmann::json::array();
    for (const GameObject* object : active_widgets(engine))
        widgets.push_back(widget_json(*object, screen));
    out["widgets"] = std::move(widgets);
    return out.dump(1) + "\n";
}

bool write_ui_dump(const Engine& engine, int window_width, int window_height,
                   const std::string& path, std::string* error) {
    const std::string text = ui_dump_json(engine, window_width, window_height);
    // The byte view points into `text`, which therefore has to outlive this call. `error` may be
    // null and is left untouched on success.
    const WriteResult result = write_file_atomic(
        path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, false);
    if (!result && error != nullptr) *error = result.error;
    return result.ok;
}

}  // namespace wp
