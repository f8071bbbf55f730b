/*
 * Builds the statistics page from the archive's games: a table per mode, a win rate line, a bar
 * chart of hands won and a list of recent games. The builder reads the games once, drops those of
 * unknown modes and derives all figures from what is left, while StatisticsScreen keeps the recent
 * list for the buttons. Choosing a chart mode stores the choice in the archive and loads the
 * screen again, so nothing is updated in place. A null archive is allowed and gives an empty page.
 */
#include "screens/stats_screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "match/mode_table.hpp"
#include "screens/design_kit.hpp"
#include "screens/game_archive.hpp"
#include "store/statistics.hpp"

namespace pelvaro {

namespace {
using namespace palette;

// The chart's legend spells these out as green, red and amber, so a change of colour needs a
// change of words there.
constexpr Color kWon{46, 150, 84, 255}, kLost{186, 48, 48, 255}, kDrawn{214, 140, 36, 255};
constexpr Color kGrid{0, 0, 0, 40}, kLine{40, 108, 176, 255};

// Takes a fraction, not a percentage: 0.7 gives "70%".
std::string percent(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f%%", 100 * v);
    return buf;
}

std::string decimal(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A game that was left is sorted out first, because its score is not a result. Otherwise the
// player's side comes first, as in "Won 7–6".
std::string outcome(const StoredGame& g) {
    if (g.abandoned) return "Left before the end";
    const std::string score = std::to_string(g.ownHands) + "\u2013" + std::to_string(g.opponentHands);
    if (g.ownHands > g.opponentHands) return "Won " + score;
    if (g.ownHands < g.opponentHands) return "Lost " + score;
    return "Drawn " + score;
}

std::string when(int64_t ms) {
    // The stored time is in milliseconds, while time_t counts seconds here; the rest of the second
    // is dropped.
    const std::time_t t = std::time_t(ms / 1000);
    std::tm tm{};
    // Converts to the local time zone, writing into tm rather than into the library's shared
    // buffer.
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d %b %H:%M", &tm);
    return buf;
}

// A straight stroke from a to b, as a thin turned panel.
void stroke(DesignKit& kit, ObjectHandle parent, Vec3 a, Vec3 b, float thickness, Color color) {
    // The panel is centred on the middle of the stroke and then turned about it. From (0, 0) to
    // (30, 40) the centre is (15, 20), the length 50 and the turn about 53 degrees. Half a
    // thickness is added to the length so that strokes meeting at an angle overlap instead of
    // leaving a notch.
    const float dx = b.x - a.x, dy = b.y - a.y;
    ObjectHandle s = kit.panel(parent, "chartLine", {(a.x + b.x) / 2, (a.y + b.y) / 2, 0},
                               std::hypot(dx, dy) + thickness * 0.5f, thickness, color);
    // atan2 gives radians, and the scene's rotation is in degrees. It also copes with dx = 0.
    kit.scene.at(s).localRotation = std::atan2(dy, dx) * 180.0f / 3.14159265f;
}

// The drawing code shifts everything 16u right and 18u down from this centred area; grid, line and
// bars must all use the same shift to agree.
struct Box {
    ObjectHandle panel;
    float w, h;  // the plotting area, centred on the panel, in screen units
};

// A page with a title and an empty plotting area below it.
Box chartPage(DesignKit& kit, ObjectHandle canvas, const char* name, Vec3 at, float w, float h,
              const char* title, float u) {
    ObjectHandle page = kit.panel(canvas, name, at, w, h, paper, 14 * u);
    kit.scene.at(page).shadow = true;
    kit.label(page, "chartTitle", {-w / 2 + 18 * u, h / 2 - 14 * u, 0}, title,
              {.size = 17 * u, .color = ink, .bold = true, .left = true});
    // After that shift the area keeps 54u free on the left for the tick labels, 22u on the right,
    // 30u below, and 66u above for the title and legend.
    return {page, w - 76 * u, h - 96 * u};
}
}  // namespace

// The list must be in the order of the rows on screen, since the buttons pass only a row number.
StatisticsScreen::StatisticsScreen(Runtime& runtime, GameArchive* archive, std::vector<StoredGame> recent)
    : Component(runtime), archive_(archive), recent_(std::move(recent)) {}

// The back key leaves the page only on Android, and only when both input flags are set.
void StatisticsScreen::onFrame(float) {
    if (rt.platform.isAndroid() && rt.input.backHeld && rt.input.backPressed) btnBack();
}

// The choice has to outlive this screen, so it is kept in the archive, where the builder reads it
// after the load. An empty mode means all of them; without an archive the page comes back showing
// all.
void StatisticsScreen::showCharts(const std::string& mode) {
    if (archive_) archive_->chartMode = mode;
    rt.loadScreen(kStatisticsScreen);
}

// k is a row of the recent list, 0 being the newest game. A row without a game, a missing archive
// or an unknown mode leaves the page as it is.
void StatisticsScreen::playDealAgain(int k) {
    if (!archive_ || k < 0 || size_t(k) >= recent_.size()) return;
    const StoredGame& g = recent_[size_t(k)];
    const ModeInfo* mode = modeOfCliName(g.mode);
    if (!mode) return;
    // The deal is handed over before the load, so that it is in place when the game screen is
    // built.
    archive_->playAgain(g.mode, g.seed);
    rt.loadScreen(mode->screen);
}

void buildStatisticsScreen(Runtime& rt, GameArchive* archive) {
    DesignKit kit{rt.scene};
    const float W = float(rt.width), H = float(rt.height);
    const float u = tableMetrics(W, H).u;
    ObjectHandle canvas = kit.image({}, "Canvas", {W / 2, H / 2}, W, H, "tableFelt");
    rt.setCanvas(canvas);

    // Only the games of modes this program plays (a newer one may have kept others).
    std::vector<StoredGame> games = archive ? archive->games() : std::vector<StoredGame>{};
    // Later code uses the result of modeOfCliName for these games without testing it, so this
    // filter has to stay ahead of it.
    std::erase_if(games, [](const StoredGame& g) { return !modeOfCliName(g.mode); });
    const Statistics stats = computeStatistics(games);
    // The games run from oldest to newest, so copying from the back puts the newest first. The
    // smaller of the two counts keeps the range inside a short history.
    const std::vector<StoredGame> recent(games.rbegin(),
                                         games.rbegin() + long(std::min(games.size(), size_t(kRecentGames))));

    kit.label(canvas, "statsTitle", {0, H / 2 - 40 * u, 0}, "Statistics",
              {.size = 40 * u, .color = gold, .bold = true, .shadow = true});
    ObjectHandle back = kit.button(canvas, "btnBack", {-W / 2 + 76 * u, H / 2 - 40 * u, 0}, 112 * u, 44 * u,
                                   "\u25C0 Back", slate, 19 * u);
    auto screen = rt.addComponent<StatisticsScreen>(archive, recent);
    // The listeners below share this weak reference and do nothing once the component is gone.
    const std::weak_ptr<StatisticsScreen> weak = screen;

    // Which games the charts show: all, or one mode's.
    const std::string chartMode = archive ? archive->chartMode : std::string();
    const auto modes = allModes();
    {
        constexpr float kTabW = 112, kTabGap = 8;
        // Tabs are set from the right edge leftwards; half a tab is taken off because x is a
        // button's centre.
        float x = W / 2 - 24 * u - kTabW * u / 2;
        // The test comes before the decrement, so the unsigned k reaches 0 without wrapping. Three
        // modes give 3, 2, 1, 0: the last mode is furthest right and "All modes" furthest left.
        for (size_t k = modes.size() + 1; k-- > 0;) {
            const std::string mode = k == 0 ? "" : modes[k - 1].cliName;
            ObjectHandle tab = kit.button(canvas, "btnChartMode", {x, H / 2 - 40 * u, 0}, kTabW * u, 40 * u,
                                          k == 0 ? "All modes" : modes[k - 1].label,
                                          mode == chartMode ? amber : slate, 15 * u);
            // The mode is copied into the listener, since the loop's own string ends with each
            // pass.
            rt.scene.at(tab).listeners.push_back([weak, mode] {
                if (auto s = weak.lock()) s->showCharts(mode);
            });
            x -= (kTabW + kTabGap) * u;
        }
    }

    // The table: one row per mode and one for all of them.
    const float tableW = W - 48 * u, tableH = 214 * u, tableY = H / 2 - 80 * u - tableH / 2;
    ObjectHandle table = kit.panel(canvas, "statsTable", {0, tableY, 0}, tableW, tableH, paper, 14 * u);
    rt.scene.at(table).shadow = true;
    // The order here must match that of the cells filled in for each row.
    const char* headers[] = {"Mode",   "Games",       "Won",    "Lost",       "Drawn",      "Win rate",
                             "Streak", "Best streak", "52 for", "52 against", "Mean hands", "Left"};
    constexpr int kColumns = 12;
    const float firstW = 140 * u, colW = (tableW - 36 * u - firstW) / (kColumns - 1);
    // The first column gives the left edge of its text, the others their centre. With u = 1 and W
    // = 1280 the table is 1232 wide and a column 96, so column 1 is centred at -410 and column 11
    // at 550, its edge 18 short of the table's.
    auto columnX = [&](int c) {
        return c == 0 ? -tableW / 2 + 18 * u : -tableW / 2 + 18 * u + firstW + (float(c) - 0.5f) * colW;
    };
    const float rowH = 34 * u, headY = tableH / 2 - 24 * u;
    for (int c = 0; c < kColumns; ++c)
        kit.label(table, "statsHeader", {columnX(c), c == 0 ? headY + 9 * u : headY, 0}, headers[c],
                  {.size = 14 * u, .color = softInk, .bold = true, .left = c == 0});
    kit.panel(table, "statsRule", {0, headY - 18 * u, 0}, tableW - 36 * u, 2 * u, kGrid);
    const int rows = int(modes.size()) + 1;  // and the one for all of them
    for (int r = 0; r < rows; ++r) {
        // The last row is not a mode, so modes must not be indexed with it.
        const bool total = r == rows - 1;
        const PlayedStats& m = total ? stats.all : stats.of(modes[size_t(r)].cliName);
        const float y = headY - 18 * u - rowH * (float(r) + 0.5f) - (total ? 6 * u : 0);
        // The total row is set 6u lower, and this rule runs through the middle of that space.
        if (total) kit.panel(table, "statsRule", {0, y + rowH / 2 + 3 * u, 0}, tableW - 36 * u, 1 * u, kGrid);
        // A mean or rate over no games has no value, so those two cells show a dash until there is
        // a game.
        const std::string cells[kColumns] = {total ? "All modes" : modes[size_t(r)].label,
                                             std::to_string(m.games),
                                             std::to_string(m.wins),
                                             std::to_string(m.losses),
                                             std::to_string(m.draws),
                                             m.games ? percent(m.winRate()) : "\u2013",
                                             std::to_string(m.currentStreak),
                                             std::to_string(m.bestStreak),
                                             std::to_string(m.coatFor),
                                             std::to_string(m.coatAgainst),
                                             m.games ? decimal(m.meanHandsWon()) : "\u2013",
                                             std::to_string(m.abandoned)};
        for (int c = 0; c < kColumns; ++c)
            kit.label(table, "statsCell", {columnX(c), c == 0 ? y + 10 * u : y, 0}, cells[c],
                      {.size = 18 * u, .color = ink, .bold = c == 0 || total, .left = c == 0});
    }
    // How each mode words a sweep: the first mode's words, and those of any mode that differs.
    std::string sweep = std::string("\u201c") + modes[0].sweepWords() + "\u201d";
    // The words are compared as strings, by their text and not by pointer. The first mode always
    // equals itself and so is not named twice.
    for (const ModeInfo& mode : modes)
        if (std::string(mode.sweepWords()) != modes[0].sweepWords())
            sweep += std::string("; in ") + mode.label + " \u201c" + mode.sweepWords() + "\u201d";
    kit.label(table, "statsFootnote", {0, -tableH / 2 + 16 * u, 0},
              "52: all thirteen hands to one side (" + sweep +
                  ")   \u2022   Streak: games won in a row   \u2022   Left: games left before their end",
              {.size = 13 * u, .color = softInk});

    // The lower row: two charts and the recent games.
    const float top = tableY - tableH / 2 - 16 * u, bottom = -H / 2 + 20 * u;
    const float pageH = top - bottom, pageY = (top + bottom) / 2, gap = 16 * u;
    // The two charts share what the margins, the list and two gaps leave: with u = 1 and W = 1280
    // that is 760, or 380 each.
    const float listW = 440 * u, chartW = (W - 48 * u - listW - 2 * gap) / 2;
    const float leftX = -W / 2 + 24 * u;

    // Every finished game of the last kChartGames, oldest first.
    std::vector<const StoredGame*> shown;
    // These are pointers into games, so that vector must not change from here on.
    for (const StoredGame& g : games)
        if (!g.abandoned && (chartMode.empty() || g.mode == chartMode)) shown.push_back(&g);
    // Drops from the front, the oldest end: with five games too many, the first five go.
    if (shown.size() > size_t(kChartGames)) shown.erase(shown.begin(), shown.end() - kChartGames);
    // The rate is given the whole history and not the shortened list, and its length is tested on
    // its own below.
    const std::vector<double> rate = rollingWinRate(games, chartMode, kRollingWindow, kChartGames);

    // Taking the ticks as an array of exactly three makes the compiler reject any other number.
    // They stand at the bottom, middle and top of the area, and the bottom line is drawn thicker
    // as the base.
    auto axes = [&](const Box& box, const char* const(&ticks)[3]) {
        for (int t = 0; t < 3; ++t) {
            const float y = -box.h / 2 + box.h * float(t) / 2 - 18 * u;
            kit.panel(box.panel, "chartGrid", {16 * u, y, 0}, box.w, t == 0 ? 2 * u : 1 * u, kGrid);
            kit.label(box.panel, "chartTick", {-box.w / 2 - 8 * u, y, 0}, ticks[t],
                      {.size = 12 * u, .color = softInk});
        }
    };
    const Box line = chartPage(kit, canvas, "winRateChart", {leftX + chartW / 2, pageY, 0}, chartW, pageH,
                               "Win rate, rolling over 10 games", u);
    axes(line, {"0%", "50%", "100%"});
    // The points sit on both ends of the line, so there is one gap fewer than points.
    const float step = line.w / float(kChartGames - 1);
    // A rate of 0 lies on the lowest grid line and 1 on the highest. The index must be below
    // rate.size().
    auto pointAt = [&](size_t i) {
        return Vec3{-line.w / 2 + 16 * u + step * float(i), -line.h / 2 - 18 * u + line.h * float(rate[i]),
                    0};
    };
    // Every stroke is created whatever the history holds, and those without a game at both ends
    // are hidden. Four points show three strokes.
    for (int i = 0; i + 1 < kChartGames; ++i) {
        if (size_t(i + 1) < rate.size()) {
            stroke(kit, line.panel, pointAt(size_t(i)), pointAt(size_t(i) + 1), 3 * u, kLine);
        } else {
            rt.scene.setActive(kit.panel(line.panel, "chartLine", {}, 1, 1, kLine), false);
        }
    }
    for (int i = 0; i < kChartGames; ++i) {
        // The corner radius is half the side, which makes the square a round dot.
        ObjectHandle dot = kit.panel(line.panel, "chartDot", {}, 7 * u, 7 * u, kLine, 3.5f * u);
        if (size_t(i) < rate.size())
            rt.scene.at(dot).localPosition = pointAt(size_t(i));
        else
            rt.scene.setActive(dot, false);
    }
    kit.label(line.panel, "chartEmpty", {16 * u, -18 * u, 0}, rate.empty() ? "No finished games yet" : "",
              {.size = 16 * u, .color = softInk});

    const Box bars = chartPage(kit, canvas, "handsChart", {leftX + chartW * 1.5f + gap, pageY, 0}, chartW,
                               pageH, "Hands won per game, last 30", u);
    axes(bars, {"0", "6.5", "13"});
    // A bar fills a slot of its own, so the width is divided by the number of games and not by the
    // gaps. One hand is a thirteenth of the height.
    const float barStep = bars.w / float(kChartGames), unit = bars.h / 13.0f;
    for (int i = 0; i < kChartGames; ++i) {
        const float x = -bars.w / 2 + 16 * u + barStep * (float(i) + 0.5f);
        ObjectHandle bar =
            kit.panel(bars.panel, "chartBar", {x, -bars.h / 2 - 18 * u, 0}, barStep * 0.7f, 1, kWon);
        if (size_t(i) >= shown.size()) {
            rt.scene.setActive(bar, false);
            continue;
        }
        const StoredGame& g = *shown[size_t(i)];
        SceneObject& o = rt.scene.at(bar);
        // A game without a single hand won still gets a sliver, so that it can be told from an
        // empty slot.
        o.height = std::max(2 * u, unit * float(g.ownHands));
        // A panel grows from its centre, so it is raised by half its height to stand on the base
        // line: five hands are five units tall and lifted by two and a half.
        o.localPosition.y += o.height / 2;
        o.fill = g.ownHands > g.opponentHands ? kWon : g.ownHands < g.opponentHands ? kLost : kDrawn;
    }
    kit.label(bars.panel, "chartLegend", {-chartW / 2 + 18 * u, pageH / 2 - 40 * u, 0},
              "green: won   \u2022   red: lost   \u2022   amber: drawn",
              {.size = 12 * u, .color = softInk, .left = true});

    // The recent games, newest first, each with its deal.
    ObjectHandle list =
        kit.panel(canvas, "recentGames", {W / 2 - 24 * u - listW / 2, pageY, 0}, listW, pageH, paper, 14 * u);
    rt.scene.at(list).shadow = true;
    kit.label(list, "chartTitle", {-listW / 2 + 18 * u, pageH / 2 - 14 * u, 0}, "Recent games",
              {.size = 17 * u, .color = ink, .bold = true, .left = true});
    kit.label(list, "recentEmpty", {0, 0, 0},
              !archive         ? "Nothing is kept in this run (--no-save)"
              : recent.empty() ? "No games played yet"
                               : "",
              {.size = 16 * u, .color = softInk});
    const float rowStep = (pageH - 56 * u) / float(kRecentGames);
    // Rows are made up to kRecentGames, and those beyond the list are hidden at the end of the
    // pass.
    for (int k = 0; k < kRecentGames; ++k) {
        const float y = pageH / 2 - 48 * u - rowStep * (float(k) + 0.5f);
        const bool has = size_t(k) < recent.size();
        const StoredGame* g = has ? &recent[size_t(k)] : nullptr;
        ObjectHandle text =
            kit.label(list, "recentGame", {-listW / 2 + 18 * u, y + 16 * u, 0},
                      g ? std::string(modeOfCliName(g->mode)->label) + "  \u2022  " + outcome(*g) + "\n" +
                              when(g->endedAt) + "  \u2022  deal " + std::to_string(g->seed)
                        : "",
                      {.size = 13 * u, .color = ink, .left = true});
        ObjectHandle again = kit.button(list, "btnPlayDealAgain", {listW / 2 - 96 * u, y, 0}, 168 * u, 34 * u,
                                        "Play this deal again", blue, 13 * u);
        // The row number is copied, and it points into the same list that was given to the
        // component.
        rt.scene.at(again).listeners.push_back([weak, k] {
            if (auto s = weak.lock()) s->playDealAgain(k);
        });
        if (!has) {
            rt.scene.setActive(text, false);
            rt.scene.setActive(again, false);
        }
    }
    rt.scene.at(back).listeners.push_back([weak] {
        if (auto s = weak.lock()) s->btnBack();
    });
}

}  // namespace pelvaro
