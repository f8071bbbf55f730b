/*
 * Answers the game's requests by noting them in public lists while keepRecords is on; the log and
 * ad calls also echo to standard error while echoLog is on, whichever way keepRecords stands.
 */
#include "presentation/platform.hpp"

#include <iostream>

namespace pelvaro {

LocalPlatform::LocalPlatform(Random random) : random_(random) {}

int LocalPlatform::randomRange(int min, int max) {
    // While an override is set the generator is not advanced, so clearing it resumes the stream
    // where it stopped.
    return randomOverride ? randomOverride(min, max) : random_.range(min, max);
}

void LocalPlatform::log(std::string_view line) {
    if (echoLog) std::cerr << line << '\n';
    // The view is copied into an owned string, so the caller's text need not outlive the call.
    if (keepRecords) logLines.emplace_back(line);
}

void LocalPlatform::adsInitialize(const std::string& gameId, bool testMode) {
    if (echoLog) std::cerr << "ads: initialise " << gameId << (testMode ? " (test mode)" : "") << '\n';
    if (keepRecords) adsInits.push_back({gameId, testMode});
}

void LocalPlatform::adsShow(const std::string& placement) {
    if (echoLog) std::cerr << "ads: show " << placement << '\n';
    if (keepRecords) adsShown.push_back(placement);
}

void LocalPlatform::share(const std::string& title, const std::string& text) {
    if (keepRecords) shares.push_back({title, text});
}

void LocalPlatform::playSound(Sound sound, int /*volume*/) {
    if (keepRecords) soundsPlayed.push_back(sound);
}

void LocalPlatform::openUri(const std::string& uri) {
    if (keepRecords) openedUris.push_back(uri);
}

}  // namespace pelvaro
