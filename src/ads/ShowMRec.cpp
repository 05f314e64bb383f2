/*
 * Swaps the top banner and the medium rectangle as a panel opens and closes. The component hooks
 * only forward to the static Open and Close, so other panels can run the same steps.
 */
#include "ads/ShowMRec.h"

#include "ads/MaxAdManager.h"
#include "core/SceneTable.h"
#include "platform/engine/engine.h"

void ShowMRec::on_enable() {
    Open();
}

void ShowMRec::on_disable() {
    Close();
}

void ShowMRec::Open() {
    // The facade must already exist here; only Close allows for its absence.
    MaxAdManager& facade = *MaxAdManager::Instance;
    if (facade.enabletopbanner)
        facade.MMInvokeBanner();
    else
        facade.HideBanner();
    facade.ShowMRec();
}

void ShowMRec::Close() {
    if (!MaxAdManager::Instance.alive()) return;  // the run is ending
    MaxAdManager& facade = *MaxAdManager::Instance;
    if (SceneTable::IsMenuScene(wp::Engine::current().active_scene_build_index()))
        facade.MMInvokeBanner();
    else
        facade.GPInvokeBanner();
    facade.HideMRec();
}
