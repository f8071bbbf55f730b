/*
 * Turns resource names into painted pictures and keeps them as renderer textures. One table gives
 * each name or numbered family its size and painter; the painter looks names up there, and the
 * cache adds pixel scaling, storage and tinting. A request goes from name to nominal size, raster,
 * untinted surface and finally one texture per tint, and stored results are reused where they fit.
 * Changing the view empties the stored images and restarts prewarming, so the view is best set
 * before images are warmed.
 */
#include "sdl/art.hpp"

#include <charconv>
#include <cstring>

#include "screens/design_kit.hpp"
#include "sdl/art_paint.hpp"

namespace pelvaro {

namespace {
// Returns 0 for a letter that is no suit; findArt relies on this to reject the name.
int suitOfLetter(char c) {
    switch (c) {
        case 'S':
            return 1;
        case 'D':
            return 2;
        case 'C':
            return 3;
        case 'H':
            return 4;
        default:
            return 0;
    }
}

// Parses "<prefix><number><rest>"; returns the number or -1.
int numberAfter(const std::string& name, const char* prefix, std::string* rest = nullptr) {
    const size_t n = std::strlen(prefix);
    if (name.compare(0, n, prefix) != 0) return -1;
    int value = -1;
    const char* first = name.data() + n;
    const char* last = name.data() + name.size();
    // from_chars stops at the first non-digit, so "Card/12H" gives 12 with end at "H". A missing
    // or overflowing number sets ec and becomes -1.
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end == first) return -1;
    // Without `rest` the number must end the name, so "Avatar/avatar12x" is refused.
    if (rest)
        rest->assign(end, last);
    else if (end != last)
        return -1;
    return value;
}
}  // namespace

// Renders the text, then trims the mask to its visible pixels, so a caller that centres the mask
// centres the glyphs and not the font's line box. Any failure, or empty text, returns the empty
// mask.
TextMask ArtPainter::text(Face face, float pixelSize, const char* utf8) const {
    TextMask m;
    TTF_Font* font = fonts.get(face, int(std::lround(pixelSize)));
    if (!font || !utf8 || !*utf8) return m;
    // The colour is irrelevant here: only alpha is read, and the caller supplies the paint.
    const SurfacePtr s(TTF_RenderUTF8_Blended(font, utf8, SDL_Color{255, 255, 255, 255}));
    if (!s) return m;
    // RGBA32 has its bytes in the order R, G, B, A on every platform, which is why alphaAt reads
    // byte 3. Rows are stepped by pitch because they may be padded.
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return m;
    // The box starts inside out. If no pixel passes the test below, x1 stays -1 and the mask stays
    // empty, as for a lone space.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        return static_cast<const uint8_t*>(rgba->pixels)[size_t(y) * size_t(rgba->pitch) + size_t(x) * 4 + 3];
    };
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y) > 8) {
                // Alpha of 8 or less does not widen the box, but such faint pixels inside it are
                // still copied.
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 >= x0 && y1 >= y0) {
        m.w = x1 - x0 + 1;
        m.h = y1 - y0 + 1;
        m.alpha.resize(size_t(m.w) * size_t(m.h));
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x)
                m.alpha[size_t(y) * size_t(m.w) + size_t(x)] = float(alphaAt(x0 + x, y0 + y)) / 255.0f;
    }
    return m;
}

Raster ArtPainter::placeholder(int w, int h) {
    Raster r(w, h);
    const float fw = float(r.width()), fh = float(r.height());
    // A constant negative distance counts as inside everywhere, so this paints the whole raster.
    r.fill([](float, float) { return -1.0f; }, rgb(255, 0, 255));
    const float len = std::hypot(fw, fh);
    r.fill(
        [&](float x, float y) {
            // Distances to the two diagonals: the cross product with the diagonal's direction,
            // divided by its length.
            const float d1 = std::fabs(x * fh - y * fw) / len,
                        d2 = std::fabs(x * fh + y * fw - fw * fh) / len;
            const float frame = std::min({x, y, fw - x, fh - y});
            // Subtracting 1.5 paints what lies within 1.5 pixels of a line, so the diagonals are 3
            // pixels wide and the frame 1.5.
            return std::min({d1, d2, frame}) - 1.5f;
        },
        rgb(40, 0, 40));
    return r;
}

namespace {
// Every picture the game names, in one table: its name, its size on a W x H screen, and how
// it is painted. Numbered families (card faces, avatars) carry their number in `n`.
struct ArtKind {
    const char* prefix;  // the whole name, or the family's prefix before its number
    int first, last;     // a family's numbers; 0, 0 for a single picture
    // Plain function pointers, so the table's lambdas can capture nothing and must get all they
    // need as arguments. Sizes are in logical pixels, before the cache's pixel scale.
    void (*size)(const TableMetrics& m, float W, float H, float& w, float& h);
    void (*paint)(const ArtPainter& p, Raster& r, int n, int suit);
};
// A last number of 0 marks a single picture. A family must start at 0 or above, since findArt
// relies on -1 falling below its range. The "Card/" text is also compared in findArt and
// allArtNames, so change all three together.
const ArtKind kArt[] = {
    {"Card/", 1, 13,
     [](const TableMetrics& m, float, float, float& w, float& h) { w = m.cardW, h = m.cardH; },
     [](const ArtPainter& p, Raster& r, int n, int suit) { art::paintCardFace(p, r, n, suit); }},
    {"Avatar/avatar", 1, 67,
     [](const TableMetrics& m, float, float, float& w, float& h) { w = h = m.avatar; },
     [](const ArtPainter&, Raster& r, int n, int) { art::paintAvatar(r, n); }},
    {"spadesHukamSymbol", 0, 0,
     [](const TableMetrics& m, float, float, float& w, float& h) { w = h = 80 * m.u; },
     [](const ArtPainter&, Raster& r, int, int) { art::paintSymbol(r, 1); }},
    {"diamondHukamSymbol", 0, 0,
     [](const TableMetrics& m, float, float, float& w, float& h) { w = h = 80 * m.u; },
     [](const ArtPainter&, Raster& r, int, int) { art::paintSymbol(r, 2); }},
    {"clubHukamSymbol", 0, 0,
     [](const TableMetrics& m, float, float, float& w, float& h) { w = h = 80 * m.u; },
     [](const ArtPainter&, Raster& r, int, int) { art::paintSymbol(r, 3); }},
    {"heartsHukamSymbol", 0, 0,
     [](const TableMetrics& m, float, float, float& w, float& h) { w = h = 80 * m.u; },
     [](const ArtPainter&, Raster& r, int, int) { art::paintSymbol(r, 4); }},
    {"cardBack", 0, 0,
     [](const TableMetrics& m, float, float, float& w, float& h) { w = m.cardW, h = m.cardH; },
     [](const ArtPainter&, Raster& r, int, int) { art::paintCardBack(r); }},
    {"crown", 0, 0,
     [](const TableMetrics& m, float, float, float& w, float& h) { w = 50 * m.u, h = 40 * m.u; },
     [](const ArtPainter&, Raster& r, int, int) { art::paintCrown(r); }},
    {"dealerIcon", 0, 0, [](const TableMetrics& m, float, float, float& w, float& h) { w = h = 36 * m.u; },
     [](const ArtPainter& p, Raster& r, int, int) { art::paintDealer(p, r); }},
    {"turnCircle", 0, 0,
     [](const TableMetrics& m, float, float, float& w, float& h) { w = h = m.avatar * 1.3f; },
     [](const ArtPainter&, Raster& r, int, int) { art::paintTurnCircle(r); }},
    {"modeCircle", 0, 0, [](const TableMetrics& m, float, float, float& w, float& h) { w = h = 236 * m.u; },
     [](const ArtPainter&, Raster& r, int, int) { art::paintModeCircle(r); }},
    {"pileSlot", 0, 0,
     [](const TableMetrics& m, float, float, float& w, float& h) { w = m.cardW * 0.8f, h = m.cardH * 0.8f; },
     [](const ArtPainter&, Raster& r, int, int) { art::paintPileSlot(r); }},
    {"tableFelt", 0, 0, [](const TableMetrics&, float W, float H, float& w, float& h) { w = W, h = H; },
     [](const ArtPainter&, Raster& r, int, int) { art::paintFelt(r); }},
};

// The table's entry for a name, with its number and (card faces) its suit; nullptr if none.
const ArtKind* findArt(const std::string& name, int& n, int& suit) {
    for (const ArtKind& k : kArt) {
        if (k.last == 0) {
            // The comma expression clears n and suit before yielding the entry's address.
            if (name == k.prefix) return n = 0, suit = 0, &k;
            continue;
        }
        std::string rest;
        const bool cardFace = std::strcmp(k.prefix, "Card/") == 0;
        n = numberAfter(name, k.prefix, cardFace ? &rest : nullptr);
        // This also drops the -1 of a name that did not parse. n may then hold a leftover value,
        // so callers use it only when an entry is returned.
        if (n < k.first || n > k.last) continue;
        // "Card/12H" leaves "H" and gives suit 4; "Card/5X" gives 0 and is refused on the next
        // line.
        suit = cardFace ? (rest.size() == 1 ? suitOfLetter(rest[0]) : 0) : 0;
        if (cardFace && suit == 0) continue;
        return &k;
    }
    return nullptr;
}

// Every name the table knows, families spelled out (card faces in suit order).
const std::vector<std::string>& allArtNames() {
    // Built once, on the first call: 52 card faces, 67 avatars and 11 single pictures, 130 names.
    // The order stays fixed, so prewarm can keep its place as an index.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ArtKind& k : kArt) {
            if (k.last == 0) {
                out.emplace_back(k.prefix);
            } else if (std::strcmp(k.prefix, "Card/") == 0) {
                for (char suit : {'S', 'D', 'C', 'H'})
                    for (int v = k.first; v <= k.last; ++v)
                        out.push_back(k.prefix + std::to_string(v) + suit);
            } else {
                for (int v = k.first; v <= k.last; ++v) out.push_back(k.prefix + std::to_string(v));
            }
        }
        return out;
    }();
    return names;
}
}  // namespace

bool ArtPainter::nominalSize(const std::string& name, float screenW, float screenH, float& w, float& h) {
    int n = 0, suit = 0;
    const ArtKind* kind = findArt(name, n, suit);
    if (!kind) return false;
    kind->size(tableMetrics(screenW, screenH), screenW, screenH, w, h);
    return true;
}

bool ArtPainter::paint(const std::string& name, int w, int h, Raster& out) const {
    int n = 0, suit = 0;
    const ArtKind* kind = findArt(name, n, suit);
    if (!kind) return false;
    out = Raster(w, h);
    kind->paint(*this, out, n, suit);
    return true;
}

// The renderer is kept as a pointer and the fonts as a reference, so both must outlive the cache.
ArtCache::ArtCache(SDL_Renderer* renderer, Fonts& fonts, Log log)
    : renderer_(renderer), painter_{fonts}, log_(std::move(log)) {}

ArtCache::~ArtCache() = default;

void ArtCache::setView(float pixelScale, float screenW, float screenH) {
    // An unchanged view returns early, so repeated calls do not throw the images away.
    if (pixelScale == scale_ && screenW == screenW_ && screenH == screenH_) return;
    scale_ = pixelScale;
    screenW_ = screenW;
    screenH_ = screenH;
    // Destroys the textures too, so pointers handed out by texture() earlier must not be used
    // after this. The unknown names stay, which keeps them from being logged again.
    images_.clear();
    warmed_ = 0;
}

ArtCache::Image ArtCache::paint(const std::string& name, int w, int h) {
    Image image;
    Raster r(1, 1);
    if (!painter_.paint(name, w, h, r)) r = ArtPainter::placeholder(w, h);
    image.pixels = r.toSurface();
    // An image without pixels is still stored, but texture() finds it unfit and paints again on
    // the next request.
    if (!image.pixels) return image;
    // Assumed opaque until one pixel has alpha below 255; upload uses the result to choose a
    // format and turn blending off.
    image.opaque = true;
    for (int y = 0; y < image.pixels->h && image.opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(image.pixels->pixels) + size_t(y) * size_t(image.pixels->pitch));
        for (int x = 0; x < image.pixels->w; ++x)
            if ((row[x] >> 24) != 255) {
                image.opaque = false;
                break;
            }
    }
    return image;
}

TexturePtr ArtCache::upload(const Image& image, Color tint) {
    // Tints are baked into their own textures: a colour-modulated copy costs the software
    // renderer three times a plain one, and a card only ever has a few tints.
    SurfacePtr s(SDL_ConvertSurfaceFormat(
        image.pixels.get(), image.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888, 0));
    if (!s) return nullptr;
    // Works on the converted copy, so the stored pixels stay untinted for other tints. White would
    // change nothing and is skipped.
    if (tint.r != 255 || tint.g != 255 || tint.b != 255)
        for (int y = 0; y < s->h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
            for (int x = 0; x < s->w; ++x) {
                const uint32_t p = row[x];
                // Integer scaling that rounds down: a channel of 200 under a tint of 128 becomes
                // 25600 / 255 = 100. Alpha is carried over as it was.
                const uint32_t r = ((p >> 16) & 0xff) * tint.r / 255, g = ((p >> 8) & 0xff) * tint.g / 255,
                               b = (p & 0xff) * tint.b / 255;
                row[x] = (p & 0xff000000u) | r << 16 | g << 8 | b;
            }
        }
    TexturePtr t(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), image.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}

// Finds or paints the image, then finds or uploads its tint. The cache owns the returned texture,
// which lasts until the image is repainted or the view changes.
SDL_Texture* ArtCache::texture(const std::string& name, float drawnW, float drawnH, Color tint) {
    auto it = images_.find(name);
    const bool known = unknown_.count(name) == 0;
    // A picture may be stretched by up to 1.3 before it is repainted: one 100 pixels wide serves
    // draws up to 130. Placeholders are exempt and keep the size they were first painted at.
    const bool bigEnough = it != images_.end() && it->second.pixels &&
                           (!known || (drawnW <= float(it->second.pixels->w) * 1.3f &&
                                       drawnH <= float(it->second.pixels->h) * 1.3f));
    if (!bigEnough) {
        float w = 64, h = 64;
        if (!ArtPainter::nominalSize(name, screenW_, screenH_, w, h)) {
            if (unknown_.insert(name).second && log_)
                log_("image not found: '" + name + "' (drawn as a placeholder)");
            // Dividing by the scale here cancels the multiplication below, giving at least 64 real
            // pixels at any scale.
            w = h = 64 / scale_;
        }
        // Takes the larger of the scaled nominal size and the drawn size. A 36 wide picture at
        // scale 1.5 is painted at 54 pixels, or at 80 if drawn that wide.
        const int pw = std::clamp(int(std::ceil(std::max(w * scale_, drawnW))), 1, 4096);
        const int ph = std::clamp(int(std::ceil(std::max(h * scale_, drawnH))), 1, 4096);
        // emplace would keep an existing entry, so the old one has to go first, together with its
        // tinted textures.
        if (it != images_.end()) images_.erase(it);
        it = images_.emplace(name, paint(name, pw, ph)).first;
    }
    Image& image = it->second;
    if (!image.pixels) return nullptr;
    // Alpha is left out of the key, so fades of one colour share a texture. A tint of 255, 128, 0
    // packs to 0xFF8000.
    const uint32_t key = uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b;
    if (auto t = image.tinted.find(key); t != image.tinted.end()) return t->second.get();
    return (image.tinted[key] = upload(image, tint)).get();
}

bool ArtCache::prewarm(double budgetMs) {
    const std::vector<std::string>& names = allArtNames();
    const auto start = SDL_GetPerformanceCounter();
    const double perMs = double(SDL_GetPerformanceFrequency()) / 1000;
    while (warmed_ < names.size()) {
        // A drawn size of 0 lets the nominal size decide. Only the untinted texture is made here;
        // others follow on first use.
        texture(names[warmed_++], 0, 0);
        // The clock is checked after painting, so each call with names left advances by at least
        // one, even on a budget of 0, and may overrun by one picture.
        if (double(SDL_GetPerformanceCounter() - start) / perMs >= budgetMs) break;
    }
    return warmed_ >= names.size();
}

}  // namespace pelvaro
