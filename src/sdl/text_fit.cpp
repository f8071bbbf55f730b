/*
 * Cuts the text at sentence ends, packs the sentences greedily into lines using the caller's
 * `measure`, and shrinks the whole only when a single sentence is too wide by itself.
 */
#include "sdl/text_fit.hpp"

#include <algorithm>
#include <vector>

namespace pelvaro {

FittedText fitBetweenSentences(const std::string& text, float width,
                               const std::function<float(const std::string&)>& measure) {
    std::vector<std::string> sentences;
    size_t from = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if ((text[i] == '.' || text[i] == '!' || text[i] == '?') && text[i + 1] == ' ') {
            sentences.push_back(text.substr(from, i + 1 - from));
            // Skips the space too, so no line starts with one; `close` and the join put separators
            // back.
            from = i + 2;
        }
    sentences.push_back(text.substr(from));
    FittedText out;
    std::string line;
    float widest = 0;
    auto close = [&] {
        widest = std::max(widest, measure(line));
        out.lines += (out.lines.empty() ? "" : "\n") + line;
    };
    for (const std::string& s : sentences) {
        const std::string joined = line.empty() ? s : line + " " + s;
        if (!line.empty() && measure(joined) > width) {
            close();
            line = s;
        } else {
            line = joined;
        }
    }
    // The loop leaves its last line open, so it is closed here.
    close();
    if (widest > width && widest > 0) out.scale = width / widest;
    return out;
}

}  // namespace pelvaro
