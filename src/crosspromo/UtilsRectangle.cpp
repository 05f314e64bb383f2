/*
 * Logs the icon's path, then defers to the base's GetSprite; the qualifier prevents
 * self-recursion.
 */
#include "crosspromo/UtilsRectangle.h"

#include "platform/store/debug_log.h"

std::shared_ptr<const wp::Sprite> UtilsRectangle::GetSprite(int index) {
    wp::log("Image Path   " + GetImagePath(index));
    return CatalogueFileUtils::GetSprite(index);
}
