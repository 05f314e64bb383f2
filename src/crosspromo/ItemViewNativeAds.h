// ItemViewNativeAds: one entry of the native-ad-style cross-promotion slot.
#pragma once

#include "crosspromo/SlotEntryView.h"
#include "platform/ui/button_widget.h"

class ItemViewNativeAds : public SlotEntryView {
public:
    wp::Handle<wp::ButtonWidget> btnNativeAds;  // opens the entry's store page
};
