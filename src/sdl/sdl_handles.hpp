/*
 * Ties raw SDL and SDL_ttf pointers to unique_ptr types that share one deleter, whose overloads
 * pick the matching SDL release call by pointer type. A unique_ptr skips its deleter on null, so a
 * failed create needs no cleanup.
 */
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace pelvaro {

// SDL's objects as owners that free themselves.
struct SdlFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlFree>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlFree>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlFree>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlFree>;
using FontPtr = std::unique_ptr<TTF_Font, SdlFree>;

}  // namespace pelvaro
