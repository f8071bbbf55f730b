/*
 * Runs the start screen and the rules screen: button presses become screen loads, a store page or
 * a share request, all through the runtime. The start screen registers itself in a weak,
 * per-thread pointer on its first frame, and the forwarding buttons look it up there on each
 * press. A press with no live screen registered does nothing.
 */
#include "screens/dash_board.hpp"

#include "cards/global_variable.hpp"
#include "presentation/screen_numbers.hpp"

namespace pelvaro {

thread_local std::weak_ptr<DashBoard> DashBoard::instance;

DashBoard::DashBoard(Runtime& runtime, ObjectHandle one, ObjectHandle two, ObjectHandle three)
    : Component(runtime), oneDeckCircleImage(one), twoDeckCircleImage(two), threeDeckCircleImage(three) {}

void DashBoard::onCreate() {
    // Linear easing over whole turns of 360 degrees lets each loop end at the angle it began,
    // without a visible jump.
    const TweenOptions spin{.ease = Ease::Linear, .loop = LoopMode::Loop};
    rt.tweens.rotateZBy(oneDeckCircleImage, -360, 5.0f, spin);
    rt.tweens.rotateZBy(twoDeckCircleImage, 360, 5.0f, spin);
    rt.tweens.rotateZBy(threeDeckCircleImage, -360, 5.0f, spin);
}

void DashBoard::onFirstFrame() {
    // The first live screen keeps the registration; another can take it only once that one is
    // destroyed, since the weak pointer owns nothing.
    if (instance.expired()) instance = std::static_pointer_cast<DashBoard>(shared_from_this());
    rt.platform.adsInitialize(GlobalVariable::AdsGameID, GlobalVariable::AdsGameTestMode);
}

void DashBoard::onFrame(float) {
    // Only a press that began on this screen quits: a key still held from the rules screen's
    // back press must not close the application.
    const bool settingsOpen = rt.scene.alive(settingsView) && rt.scene.at(settingsView).active;
    if (rt.platform.isAndroid() && rt.input.backHeld && rt.input.backPressed && !settingsOpen) rt.quit();
}

void DashBoard::btn1Deck() { rt.loadScreen(modeInfo(ModeId::SingleSir).screen); }
void DashBoard::btn2Deck() { rt.loadScreen(modeInfo(ModeId::DoubleSir).screen); }
void DashBoard::btn3Deck() { rt.loadScreen(modeInfo(ModeId::AceRule).screen); }
void DashBoard::OnClickHowtoPlay() { rt.loadScreen(kRulesScreen); }
void DashBoard::OnClickRateUs() { rt.platform.openUri(storePageAddress(rt.platform)); }
void DashBoard::OnClickShare() {
    rt.platform.share("Pelvaro Game",
                      "Download the amazing Pelvaro Gamefrom play store. " + GlobalVariable::StoreWebAddress);
}

namespace {
template <class Action>
void onLiveDashBoard(Action action) {
    // The locked pointer keeps the screen alive until the action returns, even if the action makes
    // its other owners let go.
    if (auto live = DashBoard::instance.lock()) action(*live);
}
}  // namespace

void DashBoardButtonAction::btn1Deck() {
    onLiveDashBoard([](DashBoard& d) { d.btn1Deck(); });
}
void DashBoardButtonAction::btn2Deck() {
    onLiveDashBoard([](DashBoard& d) { d.btn2Deck(); });
}
void DashBoardButtonAction::btn3Deck() {
    onLiveDashBoard([](DashBoard& d) { d.btn3Deck(); });
}
void DashBoardButtonAction::OnClickRateUs() {
    onLiveDashBoard([](DashBoard& d) { d.OnClickRateUs(); });
}
void DashBoardButtonAction::OnClickShare() {
    onLiveDashBoard([](DashBoard& d) { d.OnClickShare(); });
}
void DashBoardButtonAction::OnClickHowtoPlay() {
    onLiveDashBoard([](DashBoard& d) { d.OnClickHowtoPlay(); });
}

void HowToPlay::onFrame(float) {
    // Tests backHeld alone, so unlike on the start screen, a key already down when this screen
    // opens also goes back.
    if (rt.platform.isAndroid() && rt.input.backHeld) btnBack();
}

void HowToPlay::btnBack() { rt.loadScreen(kStartScreen); }

}  // namespace pelvaro
