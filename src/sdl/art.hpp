#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "cards/global_variable.hpp"
#include "sdl/fonts.hpp"
#include "sdl/raster.hpp"

namespace pelvaro {

// Painting of the game's images by resource name, at a given pixel size.
struct ArtPainter {
    Fonts& fonts;
    // False when the name has no art; `out` is then untouched.
    bool paint(const std::string& name, int w, int h, Raster& out) const;
    // The size a name is painted at, in logical pixels, on a screen of this size.
    static bool nominalSize(const std::string& name, float screenW, float screenH, float& w, float& h);
    static Raster placeholder(int w, int h);
    TextMask text(Face face, float pixelSize, const char* utf8) const;
};

// The images as textures, painted on first use at the window's pixel scale and kept until the
// scale changes. A name without art is logged once and drawn as a magenta placeholder.
class ArtCache {
  public:
    using Log = std::function<void(const std::string&)>;
    ArtCache(SDL_Renderer* renderer, Fonts& fonts, Log log);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    void setView(float pixelScale, float screenW, float screenH);
    // The image tinted by `tint`'s colour (its alpha is the caller's). `drawnW` x `drawnH` is
    // the pixel size it is about to be drawn at; a much larger draw repaints it at that size.
    SDL_Texture* texture(const std::string& name, float drawnW, float drawnH,
                         Color tint = {255, 255, 255, 255});
    // Paints images the screens use, until `budgetMs` is spent; true once all are painted.
    bool prewarm(double budgetMs = 1e9);
    bool isPlaceholder(const std::string& name) const { return unknown_.count(name) != 0; }
    size_t size() const { return images_.size(); }

  private:
    struct Image {
        SurfacePtr pixels;  // ARGB8888, untinted
        bool opaque = false;
        std::map<uint32_t, TexturePtr> tinted;  // by packed tint colour
    };
    Image paint(const std::string& name, int w, int h);
    TexturePtr upload(const Image& image, Color tint);

    SDL_Renderer* renderer_;
    ArtPainter painter_;
    Log log_;
    float scale_ = 1, screenW_ = 1280, screenH_ = 720;
    std::map<std::string, Image> images_;
    std::set<std::string> unknown_;
    size_t warmed_ = 0;
};

}  // namespace pelvaro
