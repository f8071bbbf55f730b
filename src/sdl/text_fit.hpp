#pragma once
#include <functional>
#include <string>

namespace pelvaro {

// A text broken into lines only between its sentences (after ". ", "! " or "? "), sentences
// joined on a line while they fit `width`, and the scale (at most 1) at which the widest line
// fits: a phrase such as "52 Court" is never split across lines.
struct FittedText {
    std::string lines;  // joined by '\n'
    float scale = 1;
};
FittedText fitBetweenSentences(const std::string& text, float width,
                               const std::function<float(const std::string&)>& measure);

}  // namespace pelvaro
