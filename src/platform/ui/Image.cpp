/*
 * Sets an image's sprite by looking up its name.
 */
#include "platform/ui/Image.h"

namespace engine {

void Image::setSprite(const std::string& name) { sprite = SpriteLibrary::get(name); }

}  // namespace engine
