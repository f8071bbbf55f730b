#include "sdl/fonts.hpp"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pelvaro {

namespace {
#ifndef __EMSCRIPTEN__
// The file fontconfig picks for a pattern, if it is the family asked for.
std::string match(const char* pattern, const char* family) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (found) {
        FcChar8* path = nullptr;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetString(found, FC_FAMILY, 0, &fam) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(fam)) == family)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    return file;
}
#endif

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = std::move(s).str();
    return in.good() || in.eof();
}
}  // namespace

std::optional<FontFiles> findFontFiles(std::string& error) {
    FontFiles f;
    if (const char* env = std::getenv("PELVARO_FONT"); env && *env) {
        f.regular = f.bold = f.serifBold = env;
        f.single = true;
        return f;
    }
#ifdef __EMSCRIPTEN__
    // The page bundles its fonts; there is no fontconfig in the browser.
    f.regular = "/fonts/DejaVuSans.ttf";
    f.bold = "/fonts/DejaVuSans-Bold.ttf";
    f.serifBold = "/fonts/DejaVuSerif-Bold.ttf";
    (void)error;
    return f;
#else
    if (!FcInit()) {
        error = "fontconfig could not start; set PELVARO_FONT to a .ttf file";
        return std::nullopt;
    }
    f.regular = match("DejaVu Sans:style=Book", "DejaVu Sans");
    if (f.regular.empty()) {
        error =
            "the font DejaVu Sans was not found (install fonts-dejavu-core, or set PELVARO_FONT to a .ttf "
            "file)";
        return std::nullopt;
    }
    f.bold = match("DejaVu Sans:bold", "DejaVu Sans");
    if (f.bold.empty() || f.bold == f.regular) f.bold = f.regular;
    f.serifBold = match("DejaVu Serif:bold", "DejaVu Serif");
    if (f.serifBold.empty()) f.serifBold = f.bold;
    return f;
#endif
}

std::unique_ptr<Fonts> Fonts::open(const FontFiles& files, std::string& error) {
    std::unique_ptr<Fonts> fonts(new Fonts);
    const std::string* paths[3] = {&files.regular, &files.bold, &files.serifBold};
    for (int i = 0; i < 3; ++i) {
        File& f = fonts->files_[i];
        if (!readFile(*paths[i], f.bytes) || f.bytes.empty()) {
            error = "cannot read the font file '" + *paths[i] + "'";
            return nullptr;
        }
        f.synthBold = i != 0 && (files.single || *paths[i] == files.regular);
        // Parse it once now, so a broken file is reported before any window opens.
        if (!fonts->get(Face(i), 16)) {
            error = "'" + *paths[i] + "' is not a usable font: " + TTF_GetError();
            return nullptr;
        }
    }
    return fonts;
}

Fonts::~Fonts() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
}

TTF_Font* Fonts::get(Face face, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 1024);
    const auto key = std::make_pair(int(face), pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    File& f = files_[int(face)];
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), int(f.bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) return nullptr;
    if (f.synthBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_[key] = font;
    return font;
}

}  // namespace pelvaro
