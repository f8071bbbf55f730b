/*
 * Gathers card colours, name constants and a few settings. The constexpr members are fixed, while
 * the static inline ones are single variables that the whole program shares and can change.
 */
#pragma once
#include <cstdint>
#include <string>

namespace pelvaro {

// Opaque white unless told otherwise; two colours are equal only when all four channels, alpha
// included, match.
struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

// Process-wide settings with fixed start values.
struct GlobalVariable {
    static constexpr Color HUKUM_CARD_COLOR{160, 255, 67, 255};
    static constexpr Color DISABLE_CARD_COLOR{128, 128, 128, 255};
    static constexpr Color WHITE_CARD_COLOR{255, 255, 255, 255};
    static constexpr int32_t currentDeckCount = 1;
    static inline std::string AdsGameID = "4127593";
    static inline bool AdsGameTestMode = false;
    // The store page named in the share text.
    static inline std::string StoreWebAddress =
        "https://play.google.com/store/apps/details?id=com.pelvaro.cardgame";
};

struct Constants {
    static constexpr const char* TEMP_CARD = "TEMP_CARD";
    static constexpr const char* USER_CARD = "USER_CARD";
};

}  // namespace pelvaro
