// --ad-preview WHAT: shows ads of the mediation service without the game's ad managers, to
// look at how the window draws them (and to test it). WHAT is a format's name
// ("interstitial", "rewarded", "app_open", "top_banner", "medium_rectangle",
// "adaptive_banner") or "debugger" (the service's debugging screen); the option repeats.
//
// The preview starts the service, loads one ad per format for the unit "preview-FORMAT"
// once it is initialised, and shows each as soon as it is ready (a full-screen one once).
// Lines: "ad preview: FORMAT displayed|clicked|hidden|reward earned" as the service
// reports them, and "ad preview: application paused|resumed" as the game hears it.
#pragma once

#include <string>
#include <vector>

namespace wp {
class Engine;
}

// The names --ad-preview accepts.
std::vector<std::string> AdPreviewChoices();
// Puts the preview into the run: it joins the first scene that opens and survives scene
// changes. Nothing happens for an empty list.
void StartAdPreview(wp::Engine& engine, const std::vector<std::string>& what);
