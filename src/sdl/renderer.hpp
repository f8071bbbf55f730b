#pragma once
#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "runtime/runtime.hpp"
#include "sdl/art.hpp"
#include "sdl/fonts.hpp"
#include "sdl/sdl_handles.hpp"
#include "sdl/view.hpp"

namespace pelvaro {

// What the window adds to the scene when it draws: press feedback, notices, the clock.
struct Overlay {
    ObjectHandle hovered;  // a button under the mouse
    ObjectHandle pressed;  // a button pressed a moment ago
    float pressedFor = 0;  // seconds of press feedback left
    float clock = 0;       // seconds, for images that pulse
    std::string notice;    // a short message at the bottom, fading out
    float noticeFor = 0;   // seconds left
};

// Draws the shown objects under the canvas, parents before children, with their world
// placement, tint and alpha; y-up logical pixels become y-down window pixels here only.
class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, Fonts& fonts, ArtCache& art);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `refresh`: repaint art and text at the view's scale (after a resize has settled);
    // otherwise what is cached is drawn stretched.
    void setView(const View& view, bool refresh = true);
    const View& view() const { return view_; }
    void draw(const Runtime& rt, const Overlay& overlay);
    // Software renderer only: turn textures with filtering (four times the cost) or without.
    void setSmoothTurns(bool smooth) { smoothTurns_ = smooth; }

    // Shapes and texts held as textures (a resize must not leave its old sizes behind).
    size_t cachedTextures() const { return shapes_.size() + texts_.size(); }

  private:
    struct Place {
        float x, y, rot, sx, sy;
    };
    struct Text {
        TexturePtr texture;
        int w = 0, h = 0;
        uint64_t used = 0;
    };
    enum class Shape { Flat, Raised, Shadow };
    struct TextLook {
        const std::string& text;
        float fontSize;
        Color color, backdrop;
        float wrap;
        bool bold, shadow, left;
    };

    void drawObject(const Scene& scene, ObjectHandle h, const WorldPlacement& parent);
    void drawPanel(const SceneObject& o, const Place& p, Color fill);
    void drawButton(const SceneObject& o, ObjectHandle h, const Place& p);
    void drawLabel(const SceneObject& o, const Place& p);
    // A label's text broken only between sentences, and the font scale its widest line fits at.
    std::pair<std::string, float> fitLines(const SceneObject& o);
    void drawText(const TextLook& o, const Place& p);
    void drawShadow(const SceneObject& o, const Place& p, float radius);
    void drawOverlay(const Runtime& rt, const Overlay& overlay);
    // A texture over a w x h logical rectangle centred on (x, y), turned `rot` degrees.
    void quad(SDL_Texture* texture, float x, float y, float w, float h, float rot, uint8_t alpha = 255);
    SDL_Texture* shape(Shape kind, float w, float h, float radius, Color color);
    Text* text(const std::string& s, float pixelSize, bool bold, float wrapPixels, bool left, Color color);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    ArtCache& art_;
    View view_;
    float artScale_ = 0;
    const Overlay* overlay_ = nullptr;
    struct Fitted {
        std::string text, lines;
        int pixels = 0;
        float scale = 1;
    };
    Fitted fitted_;  // the last label laid out by fitLines
    uint64_t frame_ = 0;
    bool software_ = false, smoothTurns_ = true;
    struct ShapeTexture {
        TexturePtr texture;
        uint64_t used = 0;
    };
    std::map<std::tuple<int, int, int, int, uint32_t>, ShapeTexture> shapes_;
    std::map<std::tuple<std::string, int, bool, int, bool, uint32_t>, Text> texts_;
};

}  // namespace pelvaro
