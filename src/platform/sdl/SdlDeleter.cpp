/*
 * Overload resolution picks the SDL call that frees each handle type; unique_ptr runs its deleter
 * only on non-null pointers, so no null checks are needed here.
 */
#include "platform/sdl/SdlDeleter.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

void SdlDeleter::operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
void SdlDeleter::operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
void SdlDeleter::operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
void SdlDeleter::operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
void SdlDeleter::operator()(SDL_RWops* p) const { SDL_RWclose(p); }
void SdlDeleter::operator()(TTF_Font* p) const { TTF_CloseFont(p); }

}  // namespace engine
