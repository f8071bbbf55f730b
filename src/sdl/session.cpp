/*
 * Runs the game in one SDL window: it opens video, fonts, renderer and runtime in order, feeds
 * input to the runtime, and steps and draws frames. A pointer event goes from handle through
 * hitAt, which turns window points into renderer pixels and then logical units, and ends as a
 * press on the runtime. advance steps the runtime and ages the overlay that draw passes to the
 * scene. The scene's view links both directions, so a size change must reach updateView before
 * hits and drawing agree again.
 */
#include "sdl/session.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "screens/screens.hpp"
#include "sdl/url_opener.hpp"

namespace pelvaro {

DesktopPlatform::DesktopPlatform(Random random) : LocalPlatform(random) {
    echoLog = true;
    keepRecords = false;  // a long session must not grow without end
    openUrl = openUrlDirectly;
    copyToClipboard = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
}

// Tries the share sheet first and falls back to the clipboard when there is none or it returns
// false. The clipboard gets the title and the text on separate lines.
void DesktopPlatform::share(const std::string& title, const std::string& text) {
    LocalPlatform::share(title, text);
    if (shareSheet && shareSheet(title, text)) {
        notice_ = "Choose where to share it";
        log("share: the share sheet is open");
        return;
    }
    const bool copied = copyToClipboard && copyToClipboard(title + "\n" + text);
    notice_ = copied ? "Copied to the clipboard: paste it to share" : "Could not copy to the clipboard";
    log(copied ? "share: copied to the clipboard" : "share: the clipboard is not available");
}

// An unset openUrl counts as a failure, so the notice and the log tell the player either way.
void DesktopPlatform::openUri(const std::string& uri) {
    LocalPlatform::openUri(uri);
    const bool opened = openUrl && openUrl(uri);
    notice_ = opened ? "Opening the store page" : "Could not open the store page";
    log((opened ? "open: " : "open failed: ") + uri);
}

void DesktopPlatform::playSound(Sound s, int volume) {
    LocalPlatform::playSound(s, volume);
    sound.play(s, volume);
    if (const std::string line = sound.takeReport(); !line.empty()) log(line);
}

namespace {
// Whether the user named a video driver. An empty SDL_VIDEODRIVER names none: it is dropped,
// so SDL and the checks below treat it as unset.
bool videoDriverNamed() {
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named && !*named) unsetenv("SDL_VIDEODRIVER");
    return named && *named;
}
}  // namespace

// Must run before Session::open, because SDL picks its driver when video starts. The hint leaves
// the environment alone, so open still sees no named driver and would refuse the offscreen one if
// needDisplay were set.
void preferOffscreenDriver() {
    if (!videoDriverNamed()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

// Returns null with the reason in error when a step fails. The half-built session is then
// destroyed on the way out, so the destructor has to cope with whatever members were not reached.
std::unique_ptr<Session> Session::open(const SessionOptions& o, std::string& error) {
    std::unique_ptr<Session> s(new Session);
    const auto files = findFontFiles(error);
    if (!files) return nullptr;

    // Asked before SDL starts, since the call also drops an empty SDL_VIDEODRIVER that SDL would
    // otherwise read.
    const bool driverNamed = videoDriverNamed();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a display (") + SDL_GetError() +
                "); without a screen run with SDL_VIDEODRIVER=offscreen, or play headless with `pelvaro "
                "simulate`";
        return nullptr;
    }
    // Set only after the init succeeded, so the destructor gives back exactly what was taken;
    // ttfUp_ works the same way.
    s->videoUp_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // A driver with no screen is refused only if the caller needs a display and the user did not
    // ask for that driver: SDL_VIDEODRIVER=dummy passes, the same driver chosen by SDL does not.
    if (invisible && o.needDisplay && !driverNamed) {
        error =
            "no display found; to run without a screen set SDL_VIDEODRIVER=offscreen, or play headless with "
            "`pelvaro simulate`";
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return nullptr;
    }
    s->ttfUp_ = true;
    // Nothing is shown without a display, so a GL context there would only burn time.
    const bool software = o.software || invisible;
    // The software renderer draws straight into the window's surface; letting SDL put a GL
    // context behind that surface costs a tenth of a second at start and more every frame.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    s->fonts_ = Fonts::open(*files, error);
    if (!s->fonts_) return nullptr;

    int ww = o.windowWidth > 0 ? o.windowWidth : o.width;
    int wh = o.windowHeight > 0 ? o.windowHeight : o.height;
    SDL_Rect usable;
    if (o.windowWidth <= 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Shrinks both sides by one factor to keep the shape, and the 1.0 stops it from enlarging.
        // For 1920 x 1080 on a usable 1366 x 728 the ratios are about 0.655 and 0.620; the smaller
        // one gives 1190 x 669.
        const float fit =
            std::min({1.0f, 0.92f * float(usable.w) / float(ww), 0.92f * float(usable.h) / float(wh)});
        ww = int(float(ww) * fit);
        wh = int(float(wh) * fit);
    }
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    s->window_.reset(
        SDL_CreateWindow("Pelvaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags));
    if (!s->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() +
                "); without a screen run with SDL_VIDEODRIVER=offscreen, or play headless with `pelvaro "
                "simulate`";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(s->window_.get(), 320, 180);
    if (!software)
        s->renderer_.reset(
            SDL_CreateRenderer(s->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // Reached when software drawing was chosen and also when the accelerated renderer could not be
    // made.
    if (!s->renderer_) s->renderer_.reset(SDL_CreateRenderer(s->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!s->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }

    // The log callback outlives this function, and s is moved from on return, so it captures the
    // Session's own address, which stays the same.
    Session* self = s.get();
    s->platform_ = std::make_unique<DesktopPlatform>(o.seed ? Random(*o.seed) : Random::fromOs());
    s->art_ = std::make_unique<ArtCache>(s->renderer_.get(), *s->fonts_,
                                         [self](const std::string& line) { self->platform_->log(line); });
    s->scene_ = std::make_unique<SceneRenderer>(s->renderer_.get(), *s->fonts_, *s->art_);
    s->scene_->setSmoothTurns(o.smoothTurns);
    s->rt_ = std::make_unique<Runtime>(*s->platform_, o.screens ? o.screens : buildScreen, o.width, o.height);
#ifdef __EMSCRIPTEN__
    s->rt_->thinking = ThinkingAt::BetweenFrames;
#else
    s->rt_->thinking = ThinkingAt::OnThread;
#endif
    // Needs the renderer, the scene and the runtime's logical size, so it comes after all three
    // are made.
    s->updateView();
    s->rt_->loadScreen(o.startScreen);
    return s;
}

Session::~Session() {
    if (platform_) platform_->sound.close();  // its opener may be starting SDL's audio
    // Textures and fonts go before the renderer and the font library they belong to.
    rt_.reset();
    // The scene keeps references to the fonts and the art cache, so it goes before both.
    scene_.reset();
    art_.reset();
    fonts_.reset();
    renderer_.reset();
    window_.reset();
    if (ttfUp_) TTF_Quit();
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Fits the logical size into the renderer's output, or into the window's size if the output cannot
// be read. With refresh false, cached textures are stretched instead of repainted.
void Session::updateView(bool refresh) {
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph) != 0 || pw <= 0 || ph <= 0)
        SDL_GetWindowSize(window_.get(), &pw, &ph);
    scene_->setView(View::fit(float(rt_->width), float(rt_->height), pw, ph), refresh);
}

ObjectHandle Session::hitAt(float wx, float wy) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const View& v = scene_->view();
    // Window points to renderer pixels (they differ on high-density screens).
    const float px = ww > 0 ? wx * float(v.pixelW) / float(ww) : wx;
    const float py = wh > 0 ? wy * float(v.pixelH) / float(wh) : wy;
    float x = 0, y = 0;
    // A point the view cannot map to the logical area hits nothing, shown by an empty handle.
    if (!v.toLogical(px, py, x, y)) return {};
    return rt_->hitTest(x, y);
}

// The reverse of hitAt's mapping, from logical to window points, so its result can be given to
// pointerDown. If a window 800 points wide has 1600 pixels, pixel 200 becomes point 100.
SDL_FPoint Session::toWindow(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const View& v = scene_->view();
    return {v.pixelX(x) * float(ww) / float(v.pixelW), v.pixelY(y) * float(wh) / float(v.pixelH)};
}

// Presses the button the hit object belongs to, or the object itself when it has none, which is
// how a card can be pressed. Only buttons get the 0.16 seconds of press feedback.
void Session::pointerDown(float x, float y) {
    const ObjectHandle hit = hitAt(x, y);
    const ObjectHandle button = rt_->buttonOf(hit);
    const ObjectHandle target = button ? button : hit;
    if (!target) return;
    if (button) {
        overlay_.pressed = button;
        overlay_.pressedFor = 0.16f;
    }
    rt_->press(target);
}

// Gives no value for keys the game does not use. Escape is among them, since handle sends it to
// backKey.
std::optional<KeyPress> gameKey(const SDL_Keysym& k) {
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    switch (k.sym) {
        case SDLK_LEFT:
            return KeyPress{Key::Left};
        case SDLK_RIGHT:
            return KeyPress{Key::Right};
        case SDLK_UP:
            return KeyPress{Key::Up};
        case SDLK_DOWN:
            return KeyPress{Key::Down};
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyPress{Key::Enter};
        case SDLK_SPACE:
            return KeyPress{Key::Space};
        case SDLK_TAB:
            return KeyPress{shift ? Key::BackTab : Key::Tab};
        case SDLK_SLASH:
            if (shift) return KeyPress{Key::Char, '?'};
            return std::nullopt;
        default:
            break;
    }
    // SDL's codes for these keys are their ASCII values, so the cast is exact. Shift does not
    // change sym, so letters arrive in lower case.
    if ((k.sym >= SDLK_a && k.sym <= SDLK_z) || (k.sym >= SDLK_0 && k.sym <= SDLK_9))
        return KeyPress{Key::Char, char(k.sym)};
    // Keypad codes run from 1 to 9 with 0 after them, so 0 needs its own line. Keypad 5 is 4 past
    // keypad 1, and '1' + 4 is '5'.
    if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_9) return KeyPress{Key::Char, char('1' + (k.sym - SDLK_KP_1))};
    if (k.sym == SDLK_KP_0) return KeyPress{Key::Char, '0'};
    return std::nullopt;
}

void Session::pointerMove(float x, float y) { overlay_.hovered = rt_->buttonOf(hitAt(x, y)); }

void Session::backKey(bool down) {
    InputState& in = rt_->input;
    if (down) {
        // Another down while the key is held is not a new press.
        if (!in.backHeld) in.backPressed = true;
        in.backHeld = true;
        // A new down cancels a release still waiting for its frame, or advance would drop a key
        // that is held again.
        releaseBackAfterFrame_ = false;
    } else if (in.backPressed) {
        releaseBackAfterFrame_ = true;  // a tap between two frames still reaches one frame
    } else {
        in.backHeld = false;
    }
}

// Returns false only for a quit request.
bool Session::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id. Fingers are handled below,
            // so without the check one tap could press twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointerDown(float(e.button.x), float(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) pointerMove(float(e.motion.x), float(e.motion.y));
            break;
        case SDL_FINGERDOWN: {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_.get(), &ww, &wh);
            // Finger positions are fractions of the window: 0.5 across 800 points is 400.
            pointerDown(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
                backKey(e.type == SDL_KEYDOWN);
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            // Repeats are let through here, unlike for back and F11, so a held arrow keeps moving.
            if (e.type == SDL_KEYDOWN) {
                if (const std::optional<KeyPress> key = gameKey(e.key.keysym)) rt_->keyDown(*key);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Each size event restarts the quarter second, so a drag stretches cached textures
                // and the costly repaint waits until the size holds still.
                updateView(false);
                resizeSettle_ = 0.25f;
            }
            break;
        default:
            break;
    }
    return true;
}

void Session::advance(float elapsed) {
    rt_->frame(elapsed);
    // Cleared only after the frame above has run, so that frame still saw the key held.
    if (releaseBackAfterFrame_) {
        rt_->input.backHeld = false;
        releaseBackAfterFrame_ = false;
    }
    overlay_.clock += elapsed;
    overlay_.pressedFor = std::max(0.0f, overlay_.pressedFor - elapsed);
    overlay_.noticeFor = std::max(0.0f, overlay_.noticeFor - elapsed);
    // Taken after the frame, so a notice raised during it shows in the next draw. A newer one
    // replaces the old text and restarts the two seconds.
    if (std::string notice = platform_->takeNotice(); !notice.empty()) {
        overlay_.notice = std::move(notice);
        overlay_.noticeFor = 2.0f;
    }
    // A negative value means no repaint is pending; the step that takes it below zero repaints
    // once.
    if (resizeSettle_ >= 0) {
        resizeSettle_ -= elapsed;
        if (resizeSettle_ < 0) updateView(true);
    }
}

void Session::draw() {
    // Some window systems (X without a window manager, after F11) change the size without a
    // word; the view follows whatever size the window has now.
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph) == 0 && pw > 0 && ph > 0 &&
        (pw != scene_->view().pixelW || ph != scene_->view().pixelH)) {
        updateView(false);
        resizeSettle_ = 0.25f;
    }
    scene_->draw(*rt_, overlay_);
}

// Reads back the last drawn frame at the view's pixel size, so draw must come first. Returns null
// if the surface or the read fails, and callers must check for it.
SurfacePtr Session::capture() {
    const View& v = scene_->view();
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, v.pixelW, v.pixelH, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s ||
        SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0)
        return nullptr;
    return s;
}

// Seconds until the next scheduled step: 0 when it is overdue, infinity when none is waiting.
double Session::nextStepIn() const {
    if (rt_->steps.empty()) return std::numeric_limits<double>::infinity();
    return std::max(0.0, rt_->steps.nextDue() - rt_->now());
}

namespace {
// Searches depth first and stops at an inactive object, so tweens under a hidden parent do not
// count.
bool anyShownTween(const Runtime& rt, ObjectHandle h) {
    const SceneObject& o = rt.scene.at(h);
    if (!o.active) return false;
    if (o.pulses) return true;
    for (TweenKind k : {TweenKind::Move, TweenKind::Rotate, TweenKind::Scale})
        if (rt.tweens.hasTween(h, k)) return true;
    for (ObjectHandle c : o.children)
        if (anyShownTween(rt, c)) return true;
    return false;
}
}  // namespace

// A pending resize counts as motion because only advance runs its countdown to the repaint. The
// cheap checks come first, and the canvas must be alive before its tree is walked.
bool Session::moving() const {
    if (rt_->needsFrames() || overlay_.pressedFor > 0 || overlay_.noticeFor > 0 || resizeSettle_ >= 0)
        return true;
    return rt_->scene.alive(rt_->canvas()) && anyShownTween(*rt_, rt_->canvas());
}

}  // namespace pelvaro
