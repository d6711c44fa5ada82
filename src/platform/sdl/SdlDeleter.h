#pragma once
// Frees SDL handles held in unique_ptr. The SDL types are only declared here, so headers of
// this folder stay free of SDL includes.
#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_RWops;
struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct SdlDeleter {
    void operator()(SDL_Window* p) const;
    void operator()(SDL_Renderer* p) const;
    void operator()(SDL_Texture* p) const;
    void operator()(SDL_Surface* p) const;
    void operator()(SDL_RWops* p) const;
    void operator()(TTF_Font* p) const;
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using RWopsPtr = std::unique_ptr<SDL_RWops, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

}  // namespace engine
