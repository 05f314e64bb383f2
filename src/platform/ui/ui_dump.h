// The UI dump: what a player sees at one moment, as JSON — every active widget (object
// path, kind, text, fill amount, slider value and maximum, interactable flag, rectangle on
// the window) and the camera's pose. Headless and windowed runs write the same dump for the same
// run, because both lay the widgets out through UiScreen on the same window size. Tests, bots and
// people debugging a panel read it.
//
//   {"time": s, "scene": name, "screen": {"width", "height"},
//    "camera": {"position": [x,y,z], "rotation": [w,x,y,z], "yaw", "pitch"} | null,
//    "focus": {"position": [x,y,z], "yaw"} | null,
//    "widgets": [{"path": "Canvas/HealthBar", "scene": name, "kind": "image",
//                 "text": s | null, "fill": f | null, "value": v | null, "max": m | null,
//                 "interactable": b | null, "rect": [x, y, width, height],
//                 "clip": [x, y, width, height] | null, "visible": b}, ...]}
// "rect" is where the widget is drawn, moved by the scroll views above it; "clip" is the
// viewport it is cut to (null outside scroll views). A widget scrolled entirely out of its
// viewport stays in the list with "visible": false, so a list's entries can all be read;
// the window does not draw it and no press reaches it.
// Kind is the first of "button", "image", "slider", "text", "minimap" the object carries,
// else "layout". "value" and "max" are a slider's value and maximum. Numbers are rounded to 1/1000
// so that the text is stable.
#pragma once

#include <string>

namespace wp {

class Engine;

std::string ui_dump_json(const Engine& engine, int window_width, int window_height);
// Writes the dump to `path` (replacing it). Returns false with `error` set on failure.
bool write_ui_dump(const Engine& engine, int window_width, int window_height,
                   const std::string& path, std::string* error);

}  // namespace wp
