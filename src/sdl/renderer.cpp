/*
 * Draws the scene tree and the notice overlay with SDL. draw() walks the tree from the canvas,
 * composing each placement with its parent's, and sends each look to its own drawing method. Those
 * methods obtain textures from the shape, text or art caches and place them through quad().
 * Positions are logical units with y up until the view converts them to pixels. Cached textures
 * are stamped with the frame number, which lets draw() discard the ones that fall out of use.
 */
#include "sdl/renderer.hpp"

#include <cmath>
#include <cstring>

#include "screens/design_kit.hpp"
#include "sdl/raster.hpp"
#include "sdl/text_fit.hpp"

namespace pelvaro {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

uint8_t scaleByte(uint8_t v, float k) { return uint8_t(std::clamp(float(v) * k, 0.0f, 255.0f)); }
Color withAlpha(Color c, float k) { return {c.r, c.g, c.b, scaleByte(c.a, k)}; }
uint32_t pack(Color c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

// Text is rendered at its drawn size in steps, so a label that grows stays sharp without a
// new texture every frame.
float textStep(float scale) {
    // Small growth such as a pulse keeps the normal size. Beyond that the scale is rounded up to
    // the next half, so 1.3 gives 1.5, and 4 is the limit.
    if (scale <= 1.2f) return 1;
    return std::min(4.0f, std::ceil(scale * 2) / 2);
}

// A card that the next card of the same pile covers exactly need not be drawn: the held pile
// can stack fifty cards in one place.
bool coveredCard(const Scene& scene, const std::vector<ObjectHandle>& siblings, size_t i) {
    const SceneObject& a = scene.at(siblings[i]);
    // A card with children is kept, since they could stick out from under the card above.
    if (!a.hasCard || a.look != Look::Image || !a.children.empty()) return false;
    for (size_t j = i + 1; j < siblings.size(); ++j) {
        const SceneObject& b = scene.at(siblings[j]);
        // Local values are enough because siblings share a parent. The covering card must also be
        // fully opaque, or the lower one would show through.
        if (b.hasCard && b.active && b.look == Look::Image && b.localPosition.x == a.localPosition.x &&
            b.localPosition.y == a.localPosition.y && b.localRotation == a.localRotation &&
            b.localScale.x == a.localScale.x && b.localScale.y == a.localScale.y && b.width == a.width &&
            b.height == a.height && b.tint.a == 255)
            return true;
    }
    return false;
}
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Fonts& fonts, ArtCache& art)
    : renderer_(renderer), fonts_(fonts), art_(art) {
    SDL_RendererInfo info;
    // quad() treats SDL's software renderer differently when it draws turned textures.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

SceneRenderer::~SceneRenderer() = default;

// Without `refresh` only the placement of the view changes and the art cache keeps its last
// settings. With it, a new scale also empties the shape and text caches, whose textures were made
// for the old pixel sizes.
void SceneRenderer::setView(const View& view, bool refresh) {
    view_ = view;
    if (!refresh) return;
    if (view.scale != artScale_) {
        artScale_ = view.scale;
        shapes_.clear();
        texts_.clear();
    }
    art_.setView(view.scale, view.logicalW, view.logicalH);
}

void SceneRenderer::draw(const Runtime& rt, const Overlay& overlay) {
    ++frame_;
    // Kept as a pointer for the drawing methods during this call only, and cleared at the end
    // because the overlay belongs to the caller.
    overlay_ = &overlay;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 8, 10, 10, 255);
    // Clearing ignores the clip rectangle, so the margins around the view are painted too.
    SDL_RenderClear(renderer_);
    const SDL_Rect clip{int(std::floor(view_.offsetX)), int(std::floor(view_.offsetY)),
                        int(std::ceil(view_.logicalW * view_.scale)),
                        int(std::ceil(view_.logicalH * view_.scale))};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (rt.scene.alive(rt.canvas())) drawObject(rt.scene, rt.canvas(), WorldPlacement{});
    drawOverlay(rt, overlay);
    SDL_RenderSetClipRect(renderer_, nullptr);

    // Drop texts and shapes no frame has drawn for a while: the countdown makes a new text each
    // second, and every size a window passes through while it is resized makes new shapes.
    if (frame_ % 120 == 0) {
        // An entry goes at the first check more than 240 frames after its last use, which is at
        // most 360 frames later.
        auto prune = [&](auto& cache) {
            for (auto it = cache.begin(); it != cache.end();) {
                if (frame_ - it->second.used > 240) {
                    // erase() returns the next entry; advancing the erased iterator would be
                    // invalid.
                    it = cache.erase(it);
                } else {
                    ++it;
                }
            }
        };
        prune(texts_);
        prune(shapes_);
    }
    overlay_ = nullptr;
}

// Draws children marked as behind, then the object itself, then the other children, so list order
// is depth order within each group. An inactive object hides its whole subtree.
void SceneRenderer::drawObject(const Scene& scene, ObjectHandle h, const WorldPlacement& parent) {
    const SceneObject& o = scene.at(h);
    if (!o.active) return;
    float lsx = o.localScale.x, lsy = o.localScale.y;
    // The shrink goes into the composed placement, so the children of a pressed object shrink with
    // it.
    if (overlay_ && h == overlay_->pressed && overlay_->pressedFor > 0) {
        lsx *= 0.94f;
        lsy *= 0.94f;
    }
    // The scene's own composition, so drawing and hit-testing agree.
    const WorldPlacement m = composePlacement(parent, o.localPosition, o.localRotation, {lsx, lsy, 1});
    const Place p{m.tx, m.ty, m.rotation, m.scale.x, m.scale.y};

    for (size_t i = 0; i < o.children.size(); ++i)
        if (scene.at(o.children[i]).behindParent && !coveredCard(scene, o.children, i))
            drawObject(scene, o.children[i], m);

    switch (o.look) {
        case Look::Panel:
            drawPanel(o, p, o.fill);
            break;
        case Look::Image:
            if (!o.sprite.empty()) {
                float grow = 1;
                // The sine is shifted to 0..1, so the picture swells between its own size and
                // about 1.067 times that, never below.
                if (o.pulses && overlay_) grow += (0.5f + 0.5f * std::sin(overlay_->clock * 6.0f)) / 15;
                const float w = (o.squareImage ? o.height : o.width) * p.sx * grow;
                const float hh = o.height * p.sy * grow;
                float alpha = float(o.tint.a) / 255;
                // Fades an image out as it grows past its own size. With a fade range of 0.5, a
                // scale of 1.25 leaves half the alpha and 1.5 leaves nothing.
                if (o.fadeOverScale > 0) {
                    const float grown = std::max(std::fabs(p.sx), std::fabs(p.sy)) - 1;
                    alpha *= std::clamp(1 - grown / o.fadeOverScale, 0.0f, 1.0f);
                }
                // An invisible image is dropped here, before the art cache is asked for a texture.
                if (alpha > 0)
                    if (SDL_Texture* t = art_.texture(o.sprite, std::fabs(w) * view_.scale,
                                                      std::fabs(hh) * view_.scale, o.tint))
                        quad(t, p.x, p.y, w, hh, p.rot, uint8_t(std::lround(alpha * 255)));
            }
            break;
        case Look::Label:
            drawLabel(o, p);
            break;
        case Look::Button:
            drawButton(o, h, p);
            break;
        case Look::None:
            break;
    }
    for (size_t i = 0; i < o.children.size(); ++i)
        if (!scene.at(o.children[i]).behindParent && !coveredCard(scene, o.children, i))
            drawObject(scene, o.children[i], m);
}

void SceneRenderer::drawShadow(const SceneObject& o, const Place& p, float radius) {
    const float w = o.width, h = o.height;
    // The same formula as in shape(), which adds this margin on each side of the texture. If the
    // two differ, the shadow is stretched and no longer fits its object.
    const float blur = std::max(3.0f, 0.1f * std::min(w, h));
    SDL_Texture* t = shape(Shape::Shadow, w, h, radius, {0, 0, 0, 255});
    if (!t) return;
    const float drop = std::max(2.0f, 0.05f * std::min(w, h));
    const float r = p.rot * kDegToRad;
    // The offset points down in the object's own axes, so it turns with the object: at 0 degrees
    // it is (0, -drop), at 90 degrees (drop, 0).
    const float dx = std::sin(r) * drop * p.sy, dy = -std::cos(r) * drop * p.sy;
    quad(t, p.x + dx, p.y + dy, (w + 2 * blur) * p.sx, (h + 2 * blur) * p.sy, p.rot);
}

void SceneRenderer::drawPanel(const SceneObject& o, const Place& p, Color fill) {
    if (fill.a == 0 || o.width <= 0 || o.height <= 0) return;
    if (o.shadow) drawShadow(o, p, o.cornerRadius);
    float turn = std::fmod(p.rot, 360.0f);
    if (turn < 0) turn += 360;
    // An upright panel with square corners is filled directly, which needs no texture. Rounded or
    // turned panels go through the shape cache.
    if (o.cornerRadius <= 0 && (turn < 0.01f || turn > 359.99f)) {
        const float w = std::fabs(o.width * p.sx), h = std::fabs(o.height * p.sy);
        const SDL_FRect d{view_.pixelX(p.x - w / 2), view_.pixelY(p.y + h / 2), w * view_.scale,
                          h * view_.scale};
        SDL_SetRenderDrawBlendMode(renderer_, fill.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
        SDL_RenderFillRectF(renderer_, &d);
        return;
    }
    if (SDL_Texture* t = shape(Shape::Flat, o.width, o.height, o.cornerRadius, fill))
        quad(t, p.x, p.y, o.width * p.sx, o.height * p.sy, p.rot);
}

void SceneRenderer::drawButton(const SceneObject& o, ObjectHandle h, const Place& p) {
    Color fill = o.fill;
    // Pressed takes precedence over hovered.
    if (overlay_ && h == overlay_->pressed && overlay_->pressedFor > 0) {
        fill = {scaleByte(fill.r, 0.82f), scaleByte(fill.g, 0.82f), scaleByte(fill.b, 0.82f), fill.a};
    } else if (overlay_ && h == overlay_->hovered) {
        // Moves a channel an eighth of the way to 255 and adds 8, so even black brightens: 100
        // becomes 127, and 250 stops at 255.
        auto lift = [](uint8_t v) { return uint8_t(std::min(255, int(v) + (255 - int(v)) / 8 + 8)); };
        fill = {lift(fill.r), lift(fill.g), lift(fill.b), fill.a};
    }
    if (o.shadow) drawShadow(o, p, o.cornerRadius);
    if (SDL_Texture* t = shape(Shape::Raised, o.width, o.height, o.cornerRadius, fill))
        quad(t, p.x, p.y, o.width * p.sx, o.height * p.sy, p.rot);
    // The label uses the button's placement, so it shrinks with the button while pressed.
    if (!o.text.empty() && o.labelEnabled)
        drawText({o.text, o.fontSize, o.textColor, {0, 0, 0, 0}, 0, o.bold, true, false}, p);
}

void SceneRenderer::drawLabel(const SceneObject& o, const Place& p) {
    if (!o.labelEnabled) return;
    if (o.fitWidth && o.wrapWidth > 0 && !o.text.empty()) {
        const auto [lines, k] = fitLines(o);
        // The text is already fitted to the width, so it is passed with no wrap width.
        drawText({lines, o.fontSize * k, o.textColor, o.backdrop, 0, o.bold, o.shadow, o.leftAligned}, p);
        return;
    }
    drawText({o.text, o.fontSize, o.textColor, o.backdrop, o.wrapWidth, o.bold, o.shadow, o.leftAligned}, p);
}

std::pair<std::string, float> SceneRenderer::fitLines(const SceneObject& o) {
    const int px = std::max(4, int(std::lround(o.fontSize * view_.scale)));
    if (fitted_.text == o.text && fitted_.pixels == px) return {fitted_.lines, fitted_.scale};
    TTF_Font* font = fonts_.get(o.bold ? Face::Bold : Face::Regular, px);
    auto width = [font](const std::string& s) {
        int w = 0, h = 0;
        // A missing font or a failed measurement counts as zero width.
        return font && TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? float(w) : 0.0f;
    };
    // Measured in real pixels, so the wrap width is scaled to match the font size used by the
    // callback.
    const FittedText fit = fitBetweenSentences(o.text, o.wrapWidth * view_.scale, width);
    fitted_ = {o.text, fit.lines, px, fit.scale};
    return {fitted_.lines, fitted_.scale};
}

void SceneRenderer::drawText(const TextLook& o, const Place& p) {
    if (o.text.empty() || o.fontSize <= 0 || o.color.a == 0) return;
    // The larger axis decides, so a label stretched one way stays sharp.
    const float q = textStep(std::max(std::fabs(p.sx), std::fabs(p.sy)));
    const float px = o.fontSize * view_.scale * q;
    Text* t = text(o.text, px, o.bold, o.wrap * view_.scale * q, o.left, o.color);
    if (!t) return;
    // Dividing by the factor used for rendering gives the unscaled logical size. With view scale 2
    // and object scale 1.5, 20 unit text is rendered at 60 pixels; a texture 300 wide gives lw =
    // 100 and w = 150, which is 300 pixels on screen again.
    const float lw = float(t->w) / (view_.scale * q), lh = float(t->h) / (view_.scale * q);
    const float w = lw * p.sx, h = lh * p.sy;
    const float r = p.rot * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    float cx = p.x, cy = p.y;
    // Left-aligned text is anchored at its top left corner, but quad() wants the centre. This
    // walks half the width and half the height along the turned axes.
    if (o.left) {
        cx += cs * w / 2 + sn * h / 2;
        cy += sn * w / 2 - cs * h / 2;
    }
    if (o.backdrop.a) {
        const float padX = 0.5f * o.fontSize, padY = 0.2f * o.fontSize;
        const float bw = lw + 2 * padX, bh = lh + 2 * padY;
        // The radius is capped at half the height, which gives a short plate round ends.
        if (SDL_Texture* plate = shape(Shape::Flat, bw, bh, std::min(bh / 2, 0.7f * o.fontSize), o.backdrop))
            quad(plate, cx, cy, bw * p.sx, bh * p.sy, p.rot);
    }
    if (o.shadow) {
        const float d = std::max(1.0f, 0.06f * o.fontSize);
        // The colour is baked into the texture, so the shadow is a second cache entry. `t` has to
        // stay valid while this call inserts it.
        if (Text* s = text(o.text, px, o.bold, o.wrap * view_.scale * q, o.left,
                           {0, 0, 0, scaleByte(o.color.a, 0.5f)}))
            quad(s->texture.get(), cx + d * p.sx, cy - d * p.sy, w, h, p.rot);
        t->used = frame_;
    }
    quad(t->texture.get(), cx, cy, w, h, p.rot);
}

void SceneRenderer::drawOverlay(const Runtime& rt, const Overlay& overlay) {
    const TableMetrics m = tableMetrics(float(rt.width), float(rt.height));
    if (overlay.noticeFor > 0 && !overlay.notice.empty()) {
        // Fading would cost a blended copy per frame; the notice steps out in three looks.
        const float alpha = overlay.noticeFor > 0.3f ? 1.0f : overlay.noticeFor > 0.15f ? 0.66f : 0.33f;
        // The alpha is part of the cache keys, so each look makes one text and one plate. With y
        // up, the notice sits 132 units of m.u above the bottom edge.
        drawText({overlay.notice, 20 * m.u, withAlpha({255, 255, 255, 255}, alpha),
                  withAlpha({20, 20, 24, 230}, alpha), 0, true, false, false},
                 {float(rt.width) / 2, 132 * m.u, 0, 1, 1});
    }
}

void SceneRenderer::quad(SDL_Texture* texture, float x, float y, float w, float h, float rot, uint8_t alpha) {
    // Sizes may be negative, which means mirrored; only those close to zero are dropped.
    if (!texture || alpha == 0 || std::fabs(w) < 1e-3f || std::fabs(h) < 1e-3f) return;
    const float aw = std::fabs(w), ah = std::fabs(h);
    // With y up, the top edge is at y plus half the height.
    const SDL_FRect d{view_.pixelX(x - aw / 2), view_.pixelY(y + ah / 2), aw * view_.scale, ah * view_.scale};
    // The alpha is stored in the shared cached texture, so it is set on each draw; otherwise the
    // last user's value would remain.
    SDL_SetTextureAlphaMod(texture, alpha);
    float turn = std::fmod(rot, 360.0f);
    if (turn < 0) turn += 360;
    const int flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
    if ((turn < 0.01f || turn > 359.99f) && flip == 0) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &d);
        return;
    }
    // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
    const double angle = -double(turn);
    // Quarter turns need no slanted sampling, so they keep the normal path even in software.
    const float quarter = std::fmod(turn, 90.0f);
    const bool rightAngle = quarter < 0.01f || quarter > 89.99f;
    if (software_ && !smoothTurns_ && !rightAngle) {
        // SDL queues its draw calls. The first flush finishes earlier copies of this texture in
        // linear mode, and the second draws this one before linear mode is restored.
        SDL_RenderFlush(renderer_);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &d, angle, nullptr, SDL_RendererFlip(flip));
        SDL_RenderFlush(renderer_);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        return;
    }
    SDL_RenderCopyExF(renderer_, texture, nullptr, &d, angle, nullptr, SDL_RendererFlip(flip));
}

SDL_Texture* SceneRenderer::shape(Shape kind, float w, float h, float radius, Color color) {
    // Sizes are rounded to whole pixels before the lookup, so sizes that round alike share a
    // texture. The minimum of 1 keeps tiny shapes drawable.
    const int pw = std::max(1, int(std::lround(w * view_.scale)));
    const int ph = std::max(1, int(std::lround(h * view_.scale)));
    // Limited to half the shorter side, beyond which the rounded corners would overlap.
    const int pr = std::max(0, int(std::lround(std::min({radius, w / 2, h / 2}) * view_.scale)));
    const auto key = std::make_tuple(int(kind), pw, ph, pr, pack(color));
    if (auto it = shapes_.find(key); it != shapes_.end()) {
        it->second.used = frame_;
        return it->second.texture.get();
    }
    const float fw = float(pw), fh = float(ph), fr = float(pr);
    const float blur = kind == Shape::Shadow ? std::max(3.0f, 0.1f * std::min(w, h)) * view_.scale : 0;
    // A shadow needs room for its soft edge on all sides; for the other kinds blur is zero.
    Raster r(int(std::ceil(fw + 2 * blur)), int(std::ceil(fh + 2 * blur)));
    const P2 mid{float(r.width()) / 2, float(r.height()) / 2};
    auto box = [&](float x, float y) { return sdf::roundedBox({x, y}, mid, fw / 2, fh / 2, fr); };
    const Paint c{float(color.r) / 255, float(color.g) / 255, float(color.b) / 255, float(color.a) / 255};
    switch (kind) {
        case Shape::Flat:
            r.fill(box, c);
            break;
        case Shape::Raised: {
            // Lit from above, with a darker lip along the bottom edge.
            const float lip = std::max(2.0f, fh * 0.07f);
            r.fill(
                box,
                [&](float, float y) {
                    // Raster rows run downwards, so t is 0 at the top and 1 at the bottom.
                    // Brightness falls from 1 to 0.84, then drops to 0.7 within the lip.
                    const float t = std::clamp((y - mid.y + fh / 2) / fh, 0.0f, 1.0f);
                    const float v = y > mid.y + fh / 2 - lip ? 0.7f : 1.0f - 0.16f * t;
                    return Paint{c.r * v, c.g * v, c.b * v, c.a};
                },
                0, 0, float(r.width()), float(r.height()));
            break;
        }
        case Shape::Shadow:
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x) {
                    const float d = box(float(x) + 0.5f, float(y) + 0.5f);
                    // Full strength starts 0.3 blur inside the outline and ends at zero 0.7 blur
                    // outside. On the outline t is 0.7, which the smooth curve turns into an alpha
                    // of about 0.33.
                    const float t = std::clamp(1 - (d + blur * 0.3f) / blur, 0.0f, 1.0f);
                    r.blend(x, y, {c.r, c.g, c.b, 0.42f * t * t * (3 - 2 * t)}, 1);
                }
            break;
    }
    const SurfacePtr s = r.toSurface();
    TexturePtr t(s ? SDL_CreateTextureFromSurface(renderer_, s.get()) : nullptr);
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    // A failed texture is stored as null as well and is returned on later lookups, so callers must
    // test the result.
    ShapeTexture& made = shapes_[key] = {std::move(t), frame_};
    return made.texture.get();
}

SceneRenderer::Text* SceneRenderer::text(const std::string& s, float pixelSize, bool bold, float wrapPixels,
                                         bool left, Color color) {
    const int px = std::max(4, int(std::lround(pixelSize)));
    const int wrap = std::max(0, int(std::lround(wrapPixels)));
    // The key holds everything that changes the rendered pixels; a new option that affects them
    // has to be added here.
    auto key = std::make_tuple(s, px, bold, wrap, left, pack(color));
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    TTF_Font* font = fonts_.get(bold ? Face::Bold : Face::Regular, px);
    if (!font) return nullptr;
    SurfacePtr surface;
    const SDL_Color ink{color.r, color.g, color.b, color.a};
    // Text with line breaks needs the wrapping renderer even without a wrap width; a width of zero
    // breaks only at the newlines.
    if (wrap > 0 || s.find('\n') != std::string::npos) {
        // Alignment is a setting of the shared font, so it is set before each wrapped rendering.
        TTF_SetFontWrappedAlign(font, left ? TTF_WRAPPED_ALIGN_LEFT : TTF_WRAPPED_ALIGN_CENTER);
        surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), ink, uint32_t(wrap)));
    } else {
        surface.reset(TTF_RenderUTF8_Blended(font, s.c_str(), ink));
    }
    if (!surface) return nullptr;
    Text t;
    t.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    // The size is kept with the texture because the surface is freed on return, and drawText()
    // derives the layout from it.
    t.w = surface->w;
    t.h = surface->h;
    t.used = frame_;
    // Unlike shapes, a failed text is not cached, so the next frame tries again.
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture.get(), SDL_ScaleModeLinear);
    return &(texts_[key] = std::move(t));
}

}  // namespace pelvaro
