#pragma once
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sdl/sdl_handles.hpp"

namespace pelvaro {

enum class Face { Regular, Bold, SerifBold };

// The font files the window draws with: DejaVu through fontconfig, or PELVARO_FONT for all.
struct FontFiles {
    std::string regular, bold, serifBold;
    bool single = false;  // one file for every face: bold is synthesised
};
// Empty with a one-line reason when no usable font is found.
std::optional<FontFiles> findFontFiles(std::string& error);

// Opened faces by pixel size; the files are read once and kept in memory.
class Fonts {
  public:
    // Empty with a one-line reason when a file cannot be read or parsed.
    static std::unique_ptr<Fonts> open(const FontFiles& files, std::string& error);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    TTF_Font* get(Face face, int pixelSize);

  private:
    Fonts() = default;
    struct File {
        std::string bytes;
        bool synthBold = false;
    };
    File files_[3];
    std::map<std::pair<int, int>, FontPtr> open_;
};

}  // namespace pelvaro
