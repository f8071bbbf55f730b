// The words each screen shows, as the player reads them, and where Rate us sends him.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/global_variable.hpp"
#include "runtime/runtime.hpp"
#include "screens/rules_text.hpp"
#include "screens/screens.hpp"

namespace pelvaro {
namespace {

// Every text of the screen's objects with this name, in drawing order (buttons' captions too).
std::vector<std::string> textsNamed(const Scene& scene, ObjectHandle from, const std::string& name) {
    // An object's own text comes before those of its children, which follow in their listed order.
    // A match does not end the descent, so an object of the same name nested inside another is
    // listed too.
    std::vector<std::string> out;
    // A handle that is not alive gives an empty list instead of being read.
    if (!scene.alive(from)) return out;
    if (scene.name(from) == name) out.push_back(scene.at(from).text);
    for (ObjectHandle c : scene.children(from))
        for (std::string& t : textsNamed(scene, c, name)) out.push_back(std::move(t));
    return out;
}

// The texts are read straight after the load, with no frame run and no button pressed. The search
// never looks at whether an object is active, so the words of popups that are still closed are
// checked as well.
TEST(FixedTexts, EveryScreenShowsItsWords) {
    struct Case {
        int screen;
        const char* object;
        // The whole list is compared, so count and order matter as well as wording: the suitName
        // row passes only with exactly four such objects, in the order Spades, Hearts, Clubs,
        // Diamonds. A name that is not found gives an empty list, which matches no row.
        std::vector<std::string> texts;
    };
    // Most table fixtures are looked up on just one of screens 1 to 3, so a row says nothing about
    // the same object on the other two. The rows built from the kRules constants prove only that
    // the page shows those strings; the next test looks at what they say.
    const Case kCases[] = {
        {0, "title", {"Pelvaro"}},
        {0, "subtitle", {"Four seats, two sides, one trump"}},
        {0, "btn1Deck", {"Single Sir"}},
        {0, "btn2Deck", {"Double Sir"}},
        {0, "btn3Deck", {"Ace Rule"}},
        {0, "modeBlurb", {"Every hand counts at once", "Two in a row takes the pile", "Aces change the pairs"}},
        {0, "btnHowToPlay", {"How to play"}},
        {0, "btnRateUs", {"Rate us"}},
        {0, "btnShare", {"Share"}},
        {4, "rulesTitle", {"How to play"}},
        {4, "rulesGameTitle", {kRulesGameTitle}},
        {4, "rulesText", {kRulesGameText}},
        {4, "rulesModesTitle", {kRulesModesTitle}},
        {4, "rulesModesText", {kRulesModesText}},
        {4, "btnPlaySingleSir", {"Play Single Sir"}},
        {4, "btnPlayDoubleSir", {"Play Double Sir"}},
        {4, "btnPlayAceRule", {"Play Ace Rule"}},
        {1, "textGameStart", {"Searching for players....."}},
        {2, "hukamDeclareText", {"Trump chosen!"}},
        {3, "hukamCaption", {"TRUMP"}},
        {1, "rungTitle", {"Choose the trump suit"}},
        {1, "rungHint", {"You won the draw. Pick the suit you hold most of."}},
        {2, "suitName", {"Spades", "Hearts", "Clubs", "Diamonds"}},
        {3, "backTitle", {"Leave this game?"}},
        {3, "backHint", {"The game goes on while this is open."}},
        {1, "btnQuit", {"Quit"}},
        {1, "btnCloseBackView", {"Keep playing"}},
        {2, "resultTitle", {"Game over"}},
        {2, "btnPlayAgain1", {"Play again"}},
        {3, "btnQuit1", {"Quit"}},
        {1, "userHandLabel", {"YOUR SIDE"}},
        {1, "opponentHandLabel", {"OPPONENTS"}},
        {2, "userHandUnit", {"hands"}},
        {3, "unAssignCaption", {"HELD"}},
        {1, "turnPrompt", {"Your turn: tap a card, tap it again to play"}},
        {1, "user1Name", {"East"}},
        {2, "user2Name", {"Partner"}},
        {3, "user3Name", {"West"}},
        {1, "userName", {"You"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.object) + " on screen " + std::to_string(c.screen));
        // Each row gets its own platform and runtime, so nothing carries over from the screen
        // loaded before.
        LocalPlatform platform{Random(1)};
        Runtime rt(platform, buildScreen);
        rt.loadScreen(c.screen);
        EXPECT_EQ(textsNamed(rt.scene, rt.canvas(), c.object), c.texts);
    }
}

// The phrases are matched exactly, capitals and punctuation included, so rewording the rules page
// means changing them here too. No screen is loaded.
TEST(FixedTexts, TheRulesTellEachModesCreditingAsTheGamePlaysIt) {
    const std::string modes = kRulesModesText;
    // What a player must learn from the page; each line is a rule the crediting tests play.
    for (const char* said : {"every hand counts at once for the side that won it",
                             "From the second hand on, each hand's winner is counted",
                             "the earliest take is after the third hand",
                             "the hands left on it count for nobody, so a game can end drawn",
                             "The first hand is counted only when it is won with an ace",
                             "A win with an ace never completes a pair",
                             "two ace wins in a row by one player wipe it clean",
                             "the last hand's winner takes the pile for his side, even with an ace"})
        EXPECT_NE(modes.find(said), std::string::npos) << said;
    // What the game does not do.
    for (const char* notSaid : {"works as in Double Sir", "if two hands have been won since the pile"})
        EXPECT_EQ(modes.find(notSaid), std::string::npos) << notSaid;
    const std::string game = kRulesGameText;
    // These are the words the result popup uses when one side takes all thirteen hands.
    EXPECT_NE(game.find("52 Coat (in Double Sir, 52 Court)"), std::string::npos);
}

TEST(FixedTexts, RateUsOpensTheStoreAppOnAPhoneAndTheWebPageElsewhere) {
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        LocalPlatform platform{Random(1)};
        // Set before the runtime exists, so the flag already holds when the screen is built and
        // when the button is pressed.
        platform.phone = phone;
        Runtime rt(platform, buildScreen);
        rt.loadScreen(0);
        // Only direct children of the canvas are searched, so the handle stays empty if the button
        // is moved inside another object.
        ObjectHandle rate;
        for (ObjectHandle c : rt.scene.children(rt.canvas()))
            if (rt.scene.name(c) == "btnRateUs") rate = c;
        rt.frame(1.0f / 60);  // the start screen registers as it starts
        rt.press(rate);
        // One press must open exactly one address. This has to stop the test on failure, because
        // the next check reads the first element.
        ASSERT_EQ(platform.openedUris.size(), 1u);
        EXPECT_EQ(platform.openedUris[0],
                  phone ? "market://details?id=" + platform.storeIdentifier() : GlobalVariable::StoreWebAddress);
    }
}

}  // namespace
}  // namespace pelvaro
