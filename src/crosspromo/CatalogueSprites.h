// Pictures of the more-apps lists: icon files into textures and sprites, shared by the
// scrolling panel and the single-slot placements, and the drawn icons of built-in entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/sprite.h"

// The picture in the file at `path` (at most kMaxIconBytes, decoded within the decoder's
// pixel cap); nullptr when the file is missing, too large or does not decode.
std::shared_ptr<wp::PixelTexture> LoadPNG(const std::string& path);
// A sprite over a copy of the whole of `tex`, pivot at its centre, 40 pixels per unit;
// nullptr for no texture.
std::shared_ptr<const wp::Sprite> SpriteFromTex2d(const std::shared_ptr<wp::PixelTexture>& tex);
// Downloaded icon bytes as a picture within the pixel cap; nullptr when they do not decode.
std::shared_ptr<wp::PixelTexture> IconPicture(const std::string& bytes);

// A 64 x 64 icon drawn in code for a built-in entry: a rounded square of `background` with a
// disc of `mark` in its middle. Colours are 0xRRGGBB.
std::shared_ptr<const wp::Sprite> DrawnIcon(uint32_t background, uint32_t mark);
