// ItemView: one entry of a more-apps list: its icon, its title and the button that runs its
// action.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/image_widget.h"
#include "platform/ui/text_widget.h"

class ItemView : public wp::Component {
public:
    wp::Handle<wp::ImageWidget> icon;
    wp::Handle<wp::TextWidget> appName;
    wp::Handle<wp::ButtonWidget> btn;
};
