// --ui-preview: lays a sample panel over the first scene that opens, to look at how the
// window draws run-time pictures and scrolling lists (and to test it); it survives scene
// changes. On a grey backdrop over the whole reference screen (draw layer 100):
//   "UiPreview/Picture"   a 64 x 32 picture, left half red, right half blue, in a square of
//                         200 x 200 reference pixels centred at (300, 200): fitted inside,
//                         it shows as 200 x 100 (y 150..250)
//   "UiPreview/List"      a scroll view 400 x 300 centred at (900, 360) (y 210..510) over
//                         ten rows "Row0".."Row9" of 100 reference pixels, each a button
//                         "Entry N" 380 x 80 with a green 40 x 40 "Icon" picture at its left
// A press of a row writes "ui preview: Entry N pressed".
#pragma once

namespace wp {
class Engine;
}

// Puts the panel into the run when `on` is set.
void StartUiPreview(wp::Engine& engine, bool on);
