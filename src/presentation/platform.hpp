#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/random.hpp"

namespace pelvaro {

// The short sounds of the table.
enum class Sound : uint8_t { Deal, CardPlayed, HandWon, PileCollected, Win, Loss, CountdownTick };

// Services the game asks of the device. One interface so tests and the simulator can stand in.
class Platform {
  public:
    virtual ~Platform() = default;
    // Uniform integer in [min, max), max excluded.
    virtual int randomRange(int min, int max) = 0;
    virtual void log(std::string_view line) = 0;
    virtual void adsInitialize(const std::string& gameId, bool testMode) = 0;
    virtual void adsShow(const std::string& placement) = 0;
    virtual void share(const std::string& title, const std::string& text) = 0;
    virtual void openUri(const std::string& uri) = 0;
    virtual std::string storeIdentifier() const = 0;
    virtual bool isAndroid() const = 0;
    // Plays a sound at `volume` (1..100); a device with no sound plays nothing.
    virtual void playSound(Sound /*sound*/, int /*volume*/) {}
    // A phone has a store app; a desktop (which reports Android for the back key) or a browser
    // has only the store's web page.
    virtual bool isPhone() const { return false; }
};

// Where Rate us sends the player: the store app on a phone, the store's web page elsewhere.
std::string storePageAddress(const Platform& platform);

// The local stand-in: records every request so tests can read them; shows nothing.
class LocalPlatform : public Platform {
  public:
    explicit LocalPlatform(Random random = Random::fromOs());

    int randomRange(int min, int max) override;
    void log(std::string_view line) override;
    void adsInitialize(const std::string& gameId, bool testMode) override;
    void adsShow(const std::string& placement) override;
    void share(const std::string& title, const std::string& text) override;
    void openUri(const std::string& uri) override;
    std::string storeIdentifier() const override { return storeId; }
    bool isAndroid() const override { return true; }
    void playSound(Sound sound, int volume) override;
    bool isPhone() const override { return phone; }

    // Replaces the generator, e.g. with a scripted sequence in tests.
    std::function<int(int, int)> randomOverride;

    struct AdsInit {
        std::string gameId;
        bool testMode;
    };
    struct ShareRequest {
        std::string title, text;
    };
    bool keepRecords = true;  // the simulator turns this off for long runs
    bool echoLog = false;     // also write log lines to standard error
    std::vector<std::string> logLines;
    std::vector<AdsInit> adsInits;
    std::vector<std::string> adsShown;
    std::vector<ShareRequest> shares;
    std::vector<std::string> openedUris;
    std::vector<Sound> soundsPlayed;
    std::string storeId = "com.pelvaro.cardgame";
    bool phone = false;

  private:
    Random random_;
};

}  // namespace pelvaro
