/*
 * Builds the settings view, hidden, and keeps its captions in step with rt.settings, which is the
 * only store of the choices. The constructor makes the objects and onCreate gives them their
 * listeners. A press changes one setting and then goes through changed(), which rewrites the
 * captions, tells a running match and calls the runtime's settings callback.
 */
#include "screens/settings_panel.hpp"

#include <algorithm>
#include <string>

#include "match/match_controller.hpp"
#include "screens/design_kit.hpp"

namespace pelvaro {

using namespace palette;

namespace {
std::string onOff(bool on) { return on ? "On" : "Off"; }
}  // namespace

// Needs the screen's canvas to be set already. Everything hangs below view_, which covers the
// screen, so switching that one object shows or hides the lot.
SettingsPanel::SettingsPanel(Runtime& runtime) : Component(runtime) {
    DesignKit kit{rt.scene};
    const float W = float(rt.width), H = float(rt.height);
    const float u = tableMetrics(W, H).u;
    view_ = kit.panel(rt.canvas(), "settingsView", {0, 0, 0}, W, H, dim);
    const ObjectHandle panel = kit.panel(view_, "settingsPanel", {0, 0, 0}, 640 * u, 640 * u, paper, 22 * u);
    rt.scene.at(panel).shadow = true;
    kit.label(panel, "settingsTitle", {0, 282 * u, 0}, "Settings",
              {.size = 32 * u, .color = ink, .bold = true});
    const TextStyle rowText{.size = 20 * u, .color = ink, .left = true};
    // Makes one line of the panel and returns its button. Rows are 58u apart from 216u downwards,
    // so row 6 is at -132u. The caption starts empty and is filled by refresh().
    auto row = [&](int k, const char* name, const char* text) {
        const float y = float(216 - 58 * k) * u;
        kit.label(panel, "settingsRowText", {-276 * u, y + 12 * u, 0}, text, rowText);
        return kit.button(panel, name, {190 * u, y, 0}, 160 * u, 46 * u, "", blue, 19 * u);
    };
    speed_ = row(0, "btnSpeed", "Game speed");
    skipIntro_ = row(1, "btnSkipIntro", "Skip player search and countdown");
    forced_ = row(2, "btnForcedCard", "Play my only playable card");
    aids_ = row(3, "btnTableAids", "Hint, review, last hand");
    opponents_ = row(4, "btnOpponents", "Opponents");
    partner_ = row(5, "btnPartner", "Partner");
    sound_ = row(6, "btnSound", "Sound (M)");
    // Volume takes the next slot, k = 7 at -190u, but is laid out by hand because its value stands
    // between two buttons.
    const float vy = float(216 - 58 * 7) * u;
    kit.label(panel, "settingsRowText", {-276 * u, vy + 12 * u, 0}, "Volume", rowText);
    volumeDown_ =
        kit.button(panel, "btnVolumeDown", {130 * u, vy, 0}, 46 * u, 46 * u, "\u2212", slate, 24 * u);
    volumeText_ =
        kit.label(panel, "volumeText", {190 * u, vy, 0}, "", {.size = 20 * u, .color = ink, .bold = true});
    volumeUp_ = kit.button(panel, "btnVolumeUp", {250 * u, vy, 0}, 46 * u, 46 * u, "+", slate, 24 * u);
    done_ = kit.button(panel, "btnSettingsDone", {0, -272 * u, 0}, 180 * u, 50 * u, "Done", green, 22 * u);
    rt.scene.setActive(view_, false);
}

void SettingsPanel::onCreate() {
    GameSettings& s = rt.settings;
    // Each button changes one setting, then the captions and whoever follows the settings.
    auto bind = [this](ObjectHandle b, auto change) {
        // The listener keeps a plain this, so it may run only while the component lives.
        rt.scene.at(b).listeners.push_back([this, change] {
            change();
            changed();
        });
    };
    // Takes the option by reference, so a press changes the runtime's own setting and not a copy.
    auto flip = [](bool& option) { return [&option] { option = !option; }; };
    // Steps through the four speeds and wraps round: 3 + 1 = 4 gives 0 again.
    bind(speed_, [&s] { s.speed = GameSpeed((int(s.speed) + 1) % 4); });
    bind(skipIntro_, flip(s.skipIntro));
    bind(forced_, flip(s.autoPlayForced));
    bind(aids_, flip(s.tableAids));
    bind(sound_, flip(s.sound));
    bind(opponents_, flip(s.expertOpponents));
    bind(partner_, flip(s.expertPartner));
    // The limits hold even off the steps of ten: 5 goes to 0 and, with the other button, 95 goes
    // to 100.
    bind(volumeDown_, [&s] { s.volume = std::max(0, s.volume - 10); });
    bind(volumeUp_, [&s] { s.volume = std::min(100, s.volume + 10); });
    // Closing changes no setting, so this button does not go through changed().
    rt.scene.at(done_).listeners.push_back([this] { close(); });
    refresh();
}

// Captions are rewritten before the view appears, in case the settings were changed elsewhere
// while it was hidden.
void SettingsPanel::open() {
    refresh();
    rt.scene.setActive(view_, true);
}

void SettingsPanel::close() { rt.scene.setActive(view_, false); }

// The scene's own flag is the only record of the state, so hiding or showing the view through its
// handle counts too.
bool SettingsPanel::isOpen() const { return rt.scene.at(view_).active; }

void SettingsPanel::onFrame(float) {
    if (isOpen() && rt.input.backPressed) close();  // the back key closes the settings first
}

// Works with the panel closed as well; returns true only for the key it used.
bool SettingsPanel::onKey(const KeyPress& key) {
    if (key.key != Key::Char || key.ch != 'm') return false;
    rt.settings.sound = !rt.settings.sound;
    changed();
    return true;
}

void SettingsPanel::refresh() {
    const GameSettings& s = rt.settings;
    auto caption = [this](ObjectHandle b, const std::string& text) { rt.scene.at(b).text = text; };
    std::string speed(speedName(s.speed));
    // Expects a name that starts with a small ASCII letter: 's' is 115, and 115 - 97 + 65 is 83,
    // 'S'.
    speed[0] = char(speed[0] - 'a' + 'A');  // "Slow": a caption, not a keyword
    caption(speed_, speed);
    caption(skipIntro_, onOff(s.skipIntro));
    caption(forced_, onOff(s.autoPlayForced));
    caption(aids_, onOff(s.tableAids));
    caption(sound_, onOff(s.sound));
    caption(opponents_, s.expertOpponents ? "Expert" : "Classic");
    caption(partner_, s.expertPartner ? "Expert" : "Classic");
    rt.scene.at(volumeText_).text = std::to_string(s.volume);
}

void SettingsPanel::changed() {
    refresh();
    // Screens without a game have no controller to find, and then only the captions and the
    // callback are served.
    if (auto* match = rt.find<MatchController>()) match->applySettings();
    if (rt.onSettingsChanged) rt.onSettingsChanged(rt.settings);
}

}  // namespace pelvaro
