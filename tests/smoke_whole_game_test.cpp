/*
 * Plays five games in a row on each of three screens without a window, autoplay acting until the
 * result popup shows and the play-again button leading into the next game.
 */
#include <gtest/gtest.h>

#include "match/match_controller.hpp"
#include "runtime/headless.hpp"
#include "screens/screens.hpp"
#include "sim/autoplay.hpp"

using namespace pelvaro;

TEST(Smoke, WholeGamesPlayOut) {
    for (int screen : {1, 2, 3}) {
        LocalPlatform platform{Random(42)};
        Runtime rt(platform, buildScreen);
        rt.loadScreen(screen);
        HeadlessDriver driver(rt);
        auto* match = rt.find<MatchController>();
        ASSERT_NE(match, nullptr);
        Autoplay autoplay(*match);
        // The runtime, match and autoplay are shared by all five games, so state left from one can
        // upset the next.
        for (int game = 0; game < 5; ++game) {
            bool ended = driver.runUntil(
                [&] {
                    autoplay.act();
                    return rt.scene.activeInHierarchy(match->table().GameResultPopupViewcontainer);
                },
                200.0);
            ASSERT_TRUE(ended) << "screen " << screen << " game " << game << " t=" << rt.now();
            EXPECT_EQ(match->seatCards(0).size(), 0u);
            rt.press(match->table().btnPlayAgain1);
        }
    }
}
