/*
 * Locates the font files and hands out opened fonts by face and pixel size. findFontFiles()
 * settles the three paths, from the environment, from fixed paths in the browser build or from
 * fontconfig. Fonts::open() then loads all three into memory and opens each once as a test. After
 * that, get() opens further sizes from the same bytes and caches them. The bytes must therefore
 * outlive the opened fonts.
 */
#include "sdl/fonts.hpp"

#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pelvaro {

namespace {
#ifndef __EMSCRIPTEN__
// The file fontconfig picks for a pattern, if it is the family asked for.
std::string match(const char* pattern, const char* family) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    // Both substitutions complete the pattern and have to run before FcFontMatch.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    // Fontconfig answers with the nearest font it has, even when the family is not installed.
    // Comparing the family name below turns such a substitute into an empty result.
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (found) {
        FcChar8* path = nullptr;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetString(found, FC_FAMILY, 0, &fam) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(fam)) == family)
            file = reinterpret_cast<const char*>(path);
        // `path` and `fam` point into `found`, so the path is copied into `file` before this.
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    return file;
}
#endif

// A font is a regular file of modest size: a device would be read until memory runs out and a
// FIFO would wait for a writer forever.
constexpr off_t kMaxFontBytes = 64 << 20;

bool readFile(const std::string& path, std::string& out, std::string& why) {
    // O_NONBLOCK lets the open of a FIFO return at once, so that the file type check below can
    // turn it down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st;
    // Asking the open descriptor, not the path, means the file checked is the file read.
    bool ok = fstat(fd, &st) == 0;
    if (!ok)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        ok = false, why = "not a regular file";
    else if (st.st_size > kMaxFontBytes)
        ok = false, why = "too big for a font";
    else if (st.st_size == 0)
        ok = false, why = "empty";
    if (ok) {
        out.resize(size_t(st.st_size));
        size_t got = 0;
        // One read may deliver less than was asked for, so it continues until the measured size is
        // reached. A result of zero before that means the file has shrunk.
        while (got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                why = n < 0 ? std::strerror(errno) : "shorter than its size";
                break;
            }
            got += size_t(n);
        }
    }
    ::close(fd);
    return ok;
}
}  // namespace

std::optional<FontFiles> findFontFiles(std::string& error) {
    FontFiles f;
    // An empty variable counts as unset. The path is not tested here; Fonts::open() reports one
    // that cannot be read.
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
    // Only the regular face is required. A missing bold falls back to regular, and a missing serif
    // bold to whatever bold became.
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

// All three faces must load; on the first failure the half-built object is destroyed and `error`
// names the file.
std::unique_ptr<Fonts> Fonts::open(const FontFiles& files, std::string& error) {
    std::unique_ptr<Fonts> fonts(new Fonts);
    const std::string* paths[3] = {&files.regular, &files.bold, &files.serifBold};
    for (int i = 0; i < 3; ++i) {
        File& f = fonts->files_[i];
        std::string why;
        if (!readFile(*paths[i], f.bytes, why)) {
            error = "cannot read the font file '" + *paths[i] + "': " + why;
            return nullptr;
        }
        // Equal paths reveal that no real bold was found. If only the serif is missing, its path
        // is that of the true bold file, so no second boldening is added.
        f.synthBold = i != 0 && (files.single || *paths[i] == files.regular);
        // Parse it once now, so a broken file is reported before any window opens.
        if (!fonts->get(Face(i), 16)) {
            error = "'" + *paths[i] + "' is not a usable font: " + TTF_GetError();
            return nullptr;
        }
    }
    return fonts;
}

Fonts::~Fonts() = default;

// The returned font belongs to this object and must not be closed by the caller. Sizes are clamped
// to 4..1024, and a failed open is not cached, so the next call tries again.
TTF_Font* Fonts::get(Face face, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 1024);
    const auto key = std::make_pair(int(face), pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second.get();
    File& f = files_[int(face)];
    // This reads from `bytes` in place. `files_` is declared before `open_`, so the fonts are
    // closed before their bytes go away.
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), int(f.bytes.size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) return nullptr;
    if (f.synthBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_[key] = FontPtr(font);
    return font;
}

}  // namespace pelvaro
