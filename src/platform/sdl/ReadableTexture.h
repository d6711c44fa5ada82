#pragma once
// A picture's texture, blended and scaled linearly. On SDL's software renderer it is streaming, so
// that our canvas can read its pixels for the copies it blends itself; on a GPU it stays static.
#include "platform/sdl/SdlDeleter.h"

namespace engine {

bool softwareRenderer(SDL_Renderer& renderer);
// Null (SDL's error set) when the texture couldn't be made.
TexturePtr readableTexture(SDL_Renderer& renderer, SDL_Surface& surface, bool software);

}  // namespace engine
