// SlotEntryView: what the entry views of the two single-slot placements share, the icon and
// the title; each view adds its button under its own name.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"

class SlotEntryView : public wp::Component {
public:
    wp::Handle<wp::ImageWidget> icon;
    wp::Handle<wp::TextWidget> appName;
};
