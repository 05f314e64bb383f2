// ItemViewRectangle: one entry of the rectangle cross-promotion slot.
#pragma once

#include "crosspromo/SlotEntryView.h"
#include "platform/ui/button_widget.h"

class ItemViewRectangle : public SlotEntryView {
public:
    wp::Handle<wp::ButtonWidget> btn;  // opens the entry's store page
};
