/*
 * Turns a screen number into a filled scene. buildScreenWith first asks the mode table whether the
 * number is a game screen, and otherwise picks the rules, statistics or start builder. The start
 * and rules builders make a canvas, register it with the runtime, lay out widgets around its
 * centre and then bind the buttons to components. The canvas has to be registered before a
 * SettingsPanel is added, because that panel builds itself under rt.canvas().
 */
#include "screens/screens.hpp"

#include <algorithm>
#include <cmath>

#include "match/mode_table.hpp"
#include "screens/dash_board.hpp"
#include "screens/design_kit.hpp"
#include "screens/game_archive.hpp"
#include "screens/game_screen_design.hpp"
#include "screens/rules_text.hpp"
#include "screens/settings_panel.hpp"
#include "screens/stats_screen.hpp"
#include "screens/table_aids.hpp"

namespace pelvaro {

namespace {
using namespace palette;

// Not named `bind`: with a std::shared_ptr argument, lookup would pick std::bind instead.
template <class C, class Op>
void bindButton(Runtime& rt, ObjectHandle button, const std::shared_ptr<C>& target, Op op) {
    // The scene's listener holds only a weak reference, so a button does not keep its component
    // alive. A press after the component is gone does nothing.
    std::weak_ptr<C> weak = target;
    rt.scene.at(button).listeners.push_back([weak, op] {
        if (auto t = weak.lock()) ((*t).*op)();
    });
}

// A fan of cards for decoration, held as in a hand: each card to the right lies on top.
void cardFan(DesignKit& kit, ObjectHandle canvas, const char* name, Vec3 at, const char* const* faces, int n,
             const TableMetrics& m) {
    // The zero-sized panel serves as an origin: the cards are its children, so the whole fan moves
    // with this one position.
    ObjectHandle fan = kit.panel(canvas, name, at, 0, 0);
    for (int i = 0; i < n; ++i) {
        // The offset from the middle of the fan, so that it spreads evenly both ways. Four cards
        // give -1.5, -0.5, 0.5 and 1.5: the outer two sit 39u to the side, 9u lower and turned
        // 16.5 degrees, the left one anticlockwise and the right one clockwise. One card gives 0
        // and stands upright.
        const float t = float(i) - float(n - 1) / 2;
        ObjectHandle card =
            kit.image(fan, "fanCard", {t * 26 * m.u, -std::abs(t) * 6 * m.u, 0}, m.cardW, m.cardH, faces[i]);
        kit.scene.at(card).localRotation = -t * 11;
    }
}

void buildStartScreen(Runtime& rt) {
    DesignKit kit{rt.scene};
    const float W = float(rt.width), H = float(rt.height);
    const TableMetrics m = tableMetrics(W, H);
    const float u = m.u;
    // The canvas is centred on the screen, and its children are placed from that centre with y
    // pointing up, so H / 2 is the top edge and -W / 2 the left one.
    ObjectHandle canvas = kit.image({}, "Canvas", {W / 2, H / 2}, W, H, "tableFelt");
    rt.setCanvas(canvas);
    // In portrait the fans take the top corners and the title sits below them.
    const float titleY = H / 2 - (m.portrait ? 210 : 104) * u;
    kit.label(canvas, "title", {0, titleY, 0}, "Pelvaro",
              {.size = 88 * u, .color = gold, .bold = true, .shadow = true});
    kit.label(canvas, "subtitle", {0, titleY - 68 * u, 0}, "Four seats, two sides, one trump",
              {.size = 24 * u, .color = {236, 236, 226, 255}, .shadow = true});
    const char* aces[4] = {"Card/1S", "Card/1H", "Card/1C", "Card/1D"};
    const char* kings[4] = {"Card/13H", "Card/12S", "Card/11D", "Card/13C"};
    // This is the place of the right fan; the left one mirrors it by changing the sign of x.
    const Vec3 fanAt = m.portrait ? Vec3{W / 2 - 110 * u, H / 2 - 100 * u, 0} : Vec3{300 * u, titleY - 20 * u, 0};
    cardFan(kit, canvas, "leftFan", {-fanAt.x, fanAt.y, 0}, aces, 4, m);
    cardFan(kit, canvas, "rightFan", fanAt, kings, 4, m);

    const char* names[3] = {"btn1Deck", "btn2Deck", "btn3Deck"};
    const char* captions[3] = {"Single Sir", "Double Sir", "Ace Rule"};
    const char* blurbs[3] = {"Every hand counts at once", "Two in a row takes the pile",
                             "Aces change the pairs"};
    const char* circleNames[3] = {"oneDeckCircleImage", "twoDeckCircleImage", "threeDeckCircleImage"};
    ObjectHandle circles[3], buttons[3];
    // A row of modes, or in portrait a column between the subtitle and the lower row.
    const float spacing = std::min(340 * u, W / 3.3f);
    const float rowY = -H / 2 + 64 * u;
    // The column ends 240u above the lower row because the last blurb hangs 140u below its circle,
    // which leaves 100u between that blurb and the middle of the row.
    const float columnTop = titleY - 68 * u - 140 * u, columnBottom = rowY + 240 * u;
    for (int i = 0; i < 3; ++i) {
        // Three circles in a column have two gaps, hence the division by 2: the first lands on
        // columnTop, the last on columnBottom. In a row they stand at -spacing, 0 and spacing.
        const Vec3 at = m.portrait ? Vec3{0, columnTop - float(i) * (columnTop - columnBottom) / 2, 0}
                                   : Vec3{float(i - 1) * spacing, -24 * u, 0};
        circles[i] = kit.image(canvas, circleNames[i], at, 236 * u, 236 * u, "modeCircle");
        buttons[i] = kit.button(canvas, names[i], at, 196 * u, 70 * u, captions[i], red, 30 * u);
        kit.label(canvas, "modeBlurb", {at.x, at.y - 140 * u, 0}, blurbs[i],
                  {.size = 18 * u, .color = {240, 236, 220, 255}, .shadow = true});
    }
    // Both widths shrink on a narrow screen so that the three buttons neither touch nor leave it.
    // With u = 1 and W = 600 the gap is about 187 and the width about 171, so the outer edges are
    // 272 from the centre, inside the 300 available.
    const float gap = std::min(260 * u, (W - 40 * u) / 3), bw = std::min(220 * u, gap - 16 * u);
    ObjectHandle howTo =
        kit.button(canvas, "btnHowToPlay", {-gap, rowY, 0}, bw, 58 * u, "How to play", blue, 24 * u);
    ObjectHandle rate = kit.button(canvas, "btnRateUs", {0, rowY, 0}, bw, 58 * u, "Rate us", amber, 24 * u);
    ObjectHandle share = kit.button(canvas, "btnShare", {gap, rowY, 0}, bw, 58 * u, "Share", green, 24 * u);

    // The circles are passed in the same order as the buttons bound below; keep the two in step
    // when a mode moves.
    auto dash = rt.addComponent<DashBoard>(circles[0], circles[1], circles[2]);
    bindButton(rt, buttons[0], dash, &DashBoard::btn1Deck);
    bindButton(rt, buttons[1], dash, &DashBoard::btn2Deck);
    bindButton(rt, buttons[2], dash, &DashBoard::btn3Deck);
    // The lower row goes through the forwarding component, as a screen design may bind it.
    auto forward = rt.addComponent<DashBoardButtonAction>();
    bindButton(rt, howTo, forward, &DashBoardButtonAction::OnClickHowtoPlay);
    bindButton(rt, rate, forward, &DashBoardButtonAction::OnClickRateUs);
    bindButton(rt, share, forward, &DashBoardButtonAction::OnClickShare);
    ObjectHandle gear = kit.button(canvas, "btnSettings", {W / 2 - 100 * u, H / 2 - 44 * u, 0}, 170 * u,
                                   50 * u, "\u2699 Settings", slate, 20 * u);
    auto settings = rt.addComponent<SettingsPanel>();
    bindButton(rt, gear, settings, &SettingsPanel::open);
    // The panel's objects are made in its constructor, so the view's handle is already there to
    // pass on.
    dash->settingsView = settings->view();

    ObjectHandle statistics = kit.button(canvas, "btnStatistics", {-W / 2 + 100 * u, H / 2 - 44 * u, 0},
                                         170 * u, 50 * u, "Statistics", slate, 20 * u);
    // The component has no local name and the listener holds it weakly, so the button works only
    // as long as the runtime keeps the component.
    bindButton(rt, statistics, rt.addComponent<StatisticsButton>(), &StatisticsButton::openStatistics);
}

void buildRulesScreen(Runtime& rt) {
    DesignKit kit{rt.scene};
    const float W = float(rt.width), H = float(rt.height);
    const float u = tableMetrics(W, H).u;
    ObjectHandle canvas = kit.image({}, "Canvas", {W / 2, H / 2}, W, H, "tableFelt");
    rt.setCanvas(canvas);
    kit.label(canvas, "rulesTitle", {0, H / 2 - 44 * u, 0}, "How to play",
              {.size = 42 * u, .color = gold, .bold = true, .shadow = true});
    const float pageW = W - 80 * u, pageH = H - 160 * u;
    ObjectHandle page = kit.panel(canvas, "rulesPage", {0, -4 * u, 0}, pageW, pageH, paper, 20 * u);
    rt.scene.at(page).shadow = true;
    // Three margins of 36u are taken off: left, middle and right. With u = 1 and W = 1280 the page
    // is 1200 wide and a column 546, so the columns start at -564 and 18, and the second ends 36
    // short of the page's edge.
    const float columnW = (pageW - 3 * 36 * u) / 2;
    const float left = -pageW / 2 + 36 * u, right = left + columnW + 36 * u, top = pageH / 2 - 26 * u;
    const TextStyle heading{.size = 22 * u, .color = {150, 40, 40, 255}, .bold = true, .left = true};
    const TextStyle body{.size = 17 * u, .color = ink, .wrap = columnW, .left = true};
    kit.label(page, "rulesGameTitle", {left, top, 0}, kRulesGameTitle, heading);
    kit.label(page, "rulesText", {left, top - 36 * u, 0}, kRulesGameText, body);
    kit.label(page, "rulesModesTitle", {right, top, 0}, kRulesModesTitle, heading);
    kit.label(page, "rulesModesText", {right, top - 36 * u, 0}, kRulesModesText, body);
    ObjectHandle back = kit.button(canvas, "btnBack", {-W / 2 + 76 * u, H / 2 - 40 * u, 0}, 112 * u, 44 * u,
                                   "\u25C0 Back", slate, 19 * u);
    const float rowY = -H / 2 + 40 * u;
    // The play buttons are measured from the right edge, 234u apart and 220u wide, which leaves
    // 14u between neighbours.
    ObjectHandle playSingle = kit.button(canvas, "btnPlaySingleSir", {W / 2 - 614 * u, rowY, 0}, 220 * u,
                                         50 * u, "Play Single Sir", red, 21 * u);
    ObjectHandle playDouble = kit.button(canvas, "btnPlayDoubleSir", {W / 2 - 380 * u, rowY, 0}, 220 * u,
                                         50 * u, "Play Double Sir", red, 21 * u);
    ObjectHandle playAce = kit.button(canvas, "btnPlayAceRule", {W / 2 - 146 * u, rowY, 0}, 220 * u, 50 * u,
                                      "Play Ace Rule", red, 21 * u);

    auto rules = rt.addComponent<HowToPlay>();
    bindButton(rt, back, rules, &HowToPlay::btnBack);
    auto loader = rt.addComponent<SceneLoader>();
    bindButton(rt, playSingle, loader, &SceneLoader::fourPlayerKatte);
    bindButton(rt, playDouble, loader, &SceneLoader::fourPlayerHide);
    // The loader has no Ace Rule load of its own; the button loads the third game screen itself.
    rt.scene.at(playAce).listeners.push_back([&rt] { rt.loadScreen(3); });
}
}  // namespace

// Without services there is no archive, so games are not recorded and the statistics page is built
// with a null archive.
void buildScreen(Runtime& rt, int screen) { buildScreenWith(rt, screen, ScreenServices{}); }

// Game screens are recognised by the mode table, not by the switch, so a mode's own entry decides
// its rules and controller. Any number that neither knows gives the start screen.
void buildScreenWith(Runtime& rt, int screen, const ScreenServices& services) {
    if (const ModeInfo* mode = modeOfScreen(screen)) {
        // The recorder goes first, so it sees each frame before the controller does.
        std::shared_ptr<GameRecorder> recorder;
        // With no archive the pointer stays null, and the test before attach skips the recording.
        if (services.archive) recorder = rt.addComponent<GameRecorder>(*services.archive, mode->cliName);
        GameTable table = buildGameScreen(rt, mode->rules.held());
        addTableAids(rt, table);
        auto settings = rt.addComponent<SettingsPanel>();
        // The leave-game view leads to the settings too.
        DesignKit kit{rt.scene};
        const float u = tableMetrics(float(rt.width), float(rt.height)).u;
        // The button is a child of the leave-game view, so it is placed from that view's centre
        // and shown and hidden with it.
        const ObjectHandle open = kit.button(table.backPopupViewcontainer, "btnSettings", {0, -170 * u, 0},
                                             190 * u, 50 * u, "\u2699 Settings", slate, 20 * u);
        bindButton(rt, open, settings, &SettingsPanel::open);
        // The controller is added last: it takes the finished table, and components added before
        // it, the settings panel among them, get each frame ahead of it.
        auto match = mode->addController(rt, table);
        // The recorder had to be created before there was a match, so the two are joined only now.
        if (recorder) recorder->attach(*match);
        return;
    }
    switch (screen) {
        case 4:
            buildRulesScreen(rt);
            break;
        case kStatisticsScreen:
            buildStatisticsScreen(rt, services.archive);
            break;
        default:
            buildStartScreen(rt);
            break;
    }
}

}  // namespace pelvaro
