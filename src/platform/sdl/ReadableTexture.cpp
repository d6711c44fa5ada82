/*
 * Makes a texture from a surface in one of two ways, chosen by the software flag, and gives both
 * the same blend and scale modes.
 */
#include "platform/sdl/ReadableTexture.h"

#include <SDL.h>

namespace engine {

bool softwareRenderer(SDL_Renderer& renderer) {
    SDL_RendererInfo info;
    // A failed query counts as not software.
    return SDL_GetRendererInfo(&renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TexturePtr readableTexture(SDL_Renderer& renderer, SDL_Surface& surface, bool software) {
    TexturePtr texture(software ? SDL_CreateTexture(&renderer, surface.format->format, SDL_TEXTUREACCESS_STREAMING,
                                                    surface.w, surface.h)
                                : SDL_CreateTextureFromSurface(&renderer, &surface));
    // The streaming texture is created without the surface's pixels, so they are copied in here;
    // if that fails the texture is freed.
    if (texture && software && SDL_UpdateTexture(texture.get(), nullptr, surface.pixels, surface.pitch) != 0)
        texture.reset();
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

}  // namespace engine
