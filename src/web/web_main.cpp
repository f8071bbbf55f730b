// The browser page: the same session and frame as the desktop window, driven by the page's
// animation frames, with the browser's share, clipboard, new tab and history standing in for
// the device's services.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <utility>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "match/match_controller.hpp"
#include "sdl/game_records.hpp"
#include "sdl/session.hpp"
#include "sdl/window.hpp"
#include "web/tap_guide.hpp"

using namespace pelvaro;

namespace {

// A new tab, never this one: leaving the page would end the game.
EM_JS(int, jsOpenInNewTab, (const char* url), {
    const u = UTF8ToString(url);
    Module.pelvaroWithGesture(function() { window.open(u, "_blank", "noopener"); });
    return 1;
});

// The Web Share sheet where the browser has one; a failure other than the player cancelling
// falls back to the clipboard.
EM_JS(int, jsShareSheet, (const char* title, const char* text), {
    if (!navigator.share) return 0;
    const t = UTF8ToString(title), body = UTF8ToString(text);
    Module.pelvaroWithGesture(function() {
        navigator.share({title: t, text: body}).catch(function(e) {
            if (e && e.name !== "AbortError") Module.pelvaroCopy(t + "\n" + body);
        });
    });
    return 1;
});

EM_JS(int, jsCopyText, (const char* text), {
    const t = UTF8ToString(text);
    if (!(navigator.clipboard && window.isSecureContext) && !document.queryCommandSupported("copy")) return 0;
    Module.pelvaroWithGesture(function() { Module.pelvaroCopy(t); });
    return 1;
});

EM_JS(void, jsFrameDrawn, (double frames), {
    if (frames == 1) Module.pelvaroFirstFrameMs = performance.now();
    Module.pelvaroFrames = frames;
});

// The store's web address stands in for the phone's store link.
std::string webAddressOf(const std::string& uri) {
    const std::string market = "market://details?id=";
    if (uri.rfind(market, 0) == 0)
        return "https://play.google.com/store/apps/details?id=" + uri.substr(market.size());
    return uri;
}

// The logical screen for a viewport of w x h CSS pixels: the table's own 1280 x 720 (720 x 1280
// when taller than wide), widened or deepened to the viewport's shape so nothing is letterboxed.
std::pair<int, int> logicalFor(double w, double h) {
    if (!(w > 0 && h > 0)) return {1280, 720};
    const bool tall = h > w;
    double lw = tall ? 720 : 1280, lh = tall ? 1280 : 720;
    if (w / h > lw / lh)
        lw = std::min(8192.0, lh * w / h);
    else
        lh = std::min(8192.0, lw * h / w);
    return {int(std::lround(lw)), int(std::lround(lh))};
}

std::pair<int, int> viewportLogical() {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return logicalFor(w, h);
}

struct Page {
    std::unique_ptr<WindowRecords> records;  // before the session, which builds screens with it
    std::unique_ptr<Session> session;
    std::unique_ptr<FrameLoop> loop;
    TapGuide guide;
    std::string probe;
    double drawMs = 0;  // time spent in frames that drew, for the frame-rate check
    int shownScreen = -1;
};
Page* page = nullptr;

// A new viewport shape lays the screen out anew: at once where no game is in progress, else
// when the game's screen ends, so a turn of the phone never throws a game away.
void followViewport() {
    Runtime& rt = page->session->runtime();
    const auto [w, h] = viewportLogical();
    const int screen = rt.currentScreen();
    const bool newScreen = screen != page->shownScreen;
    page->shownScreen = screen;
    if (w == rt.width && h == rt.height) return;
    if (!newScreen && screen >= 1 && screen <= 3) return;
    rt.width = w;
    rt.height = h;
    rt.loadScreen(screen);
    page->session->updateView();
}

void onFrame(void*) {
    const double start = emscripten_get_now();
    Runtime& rt = page->session->runtime();
    const uint64_t before = page->loop->framesDrawn();
    if (!page->loop->frame(false) && rt.quitRequested()) {
        // The back key on the start screen would close the app; a page stays, on its start screen.
        rt.cancelQuit();
        rt.loadScreen(0);
    }
    followViewport();
    if (page->loop->framesDrawn() != before) {
        page->drawMs += emscripten_get_now() - start;
        jsFrameDrawn(double(page->loop->framesDrawn()));
    }
}

std::optional<uint64_t> parseSeed(const char* text) {
    if (!*text || std::strspn(text, "0123456789") != std::strlen(text) || std::strlen(text) > 19)
        return std::nullopt;
    return std::stoull(text);
}

int screenOf(const char* mode) {
    if (std::strcmp(mode, "single-sir") == 0) return 1;
    if (std::strcmp(mode, "double-sir") == 0) return 2;
    if (std::strcmp(mode, "ace-rule") == 0) return 3;
    return 0;
}

// A shown object of that name under `h`, depth first.
ObjectHandle findShown(const Runtime& rt, ObjectHandle h, const std::string& name) {
    if (!rt.scene.alive(h) || !rt.scene.at(h).active) return {};
    if (rt.scene.at(h).name == name) return h;
    for (ObjectHandle c : rt.scene.at(h).children)
        if (ObjectHandle found = findShown(rt, c, name)) return found;
    return {};
}

nlohmann::json tapAt(Runtime& rt, ObjectHandle target) {
    float x = 0, y = 0;
    if (!target || !TapGuide::tapPoint(rt, target, x, y)) return nullptr;
    const SDL_FPoint w = page->session->toWindow(x, y);
    return {{"x", w.x}, {"y", w.y}, {"name", rt.scene.at(target).name}};
}

}  // namespace

// The browser's back gesture and Escape reach the game as the device's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void pelvaro_back(int down) {
    if (page) page->session->backKey(down != 0);
}

// What the page shows, for the browser tests: the screen, the frames drawn, the result popup,
// where (in CSS pixels of the canvas) the human would tap next, and where the shown object
// called `name` can be tapped.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pelvaro_probe(const char* name) {
    if (!page) return "{}";
    Runtime& rt = page->session->runtime();
    nlohmann::json j;
    j["screen"] = rt.currentScreen();
    j["frames"] = page->loop->framesDrawn();
    j["logical"] = {rt.width, rt.height};
    j["warm"] = page->loop->warm();
    j["moving"] = page->session->moving();
    j["drawMs"] = page->drawMs;
    j["tap"] = nullptr;
    j["kept"] = page->records->archive ? page->records->archive->games().size() : 0;
    j["where"] = name && *name ? tapAt(rt, findShown(rt, rt.canvas(), name)) : nullptr;
    if (auto* match = rt.find<MatchController>()) {
        const GameTable& t = match->table();
        const bool result = rt.scene.alive(t.GameResultPopupViewcontainer) &&
                            rt.scene.at(t.GameResultPopupViewcontainer).active;
        j["result"] = result;
        j["resultText"] = rt.scene.alive(t.gameResultText) ? rt.scene.at(t.gameResultText).text : "";
        j["dealing"] = match->dealingCards().size();
        j["state"] = match->gameState();
        j["ownCards"] = match->seatCards(0).size();
        j["leaveView"] = rt.scene.alive(t.backPopupViewcontainer) && rt.scene.at(t.backPopupViewcontainer).active;
        if (!result) j["tap"] = tapAt(rt, page->guide.next(*match));
    }
    page->probe = j.dump();
    return page->probe.c_str();
}

int main(int argc, char** argv) {
    SessionOptions o;
    // The page passes the address's seed and mode; anything else starts on the start screen.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0) {
            if (auto seed = parseSeed(argv[i + 1]))
                o.seed = seed;
            else
                std::fprintf(stderr, "pelvaro: ignoring the seed '%s' (a whole number)\n", argv[i + 1]);
        } else if (std::strcmp(argv[i], "--mode") == 0) {
            o.startScreen = screenOf(argv[i + 1]);
            if (!o.startScreen)
                std::fprintf(stderr, "pelvaro: ignoring the mode '%s' (single-sir, double-sir or ace-rule)\n",
                             argv[i + 1]);
        }
    }
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    o.windowWidth = std::max(1, int(cssW));
    o.windowHeight = std::max(1, int(cssH));
    std::tie(o.width, o.height) = logicalFor(cssW, cssH);
    // The games and settings go to /data, which the page keeps in the browser's IndexedDB.
    auto records = std::make_unique<WindowRecords>("/data", true, o.seed);
    o.screens = records->screens();
    std::string error;
    auto session = Session::open(o, error);
    if (!session) {
        std::fprintf(stderr, "pelvaro: %s\n", error.c_str());
        EM_ASM({ Module.pelvaroFailed(UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    DesktopPlatform& platform = session->platform();
    platform.openUrl = [](const std::string& uri) { return jsOpenInNewTab(webAddressOf(uri).c_str()) != 0; };
    platform.copyToClipboard = [](const std::string& text) { return jsCopyText(text.c_str()) != 0; };
    platform.shareSheet = [](const std::string& title, const std::string& text) {
        return jsShareSheet(title.c_str(), text.c_str()) != 0;
    };
    records->connect(platform);
    page = new Page;  // lives as long as the page
    page->records = std::move(records);
    page->session = std::move(session);
    page->loop = std::make_unique<FrameLoop>(*page->session);
    page->loop->afterAdvance = [](Runtime& rt) { page->records->archive->keepSettings(rt.settings); };
    emscripten_set_main_loop_arg(onFrame, page, 0, 1);
    return 0;
}
