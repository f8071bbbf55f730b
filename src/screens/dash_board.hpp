#pragma once
#include <memory>

#include "match/mode_table.hpp"
#include "runtime/runtime.hpp"

namespace pelvaro {

// The start screen: three mode buttons over turning circles, How to play, Rate us, Share.
class DashBoard : public Component {
  public:
    DashBoard(Runtime& rt, ObjectHandle oneDeckCircleImage, ObjectHandle twoDeckCircleImage,
              ObjectHandle threeDeckCircleImage);
    static thread_local std::weak_ptr<DashBoard> instance;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame(float elapsed) override;

    void btn1Deck();
    void btn2Deck();
    void btn3Deck();
    void OnClickHowtoPlay();
    void OnClickRateUs();
    void OnClickShare();

    ObjectHandle settingsView;  // while the settings are open, the back key closes them instead

  private:
    ObjectHandle oneDeckCircleImage, twoDeckCircleImage, threeDeckCircleImage;
};

// Forwards the start screen's buttons to the registered DashBoard.
class DashBoardButtonAction : public Component {
  public:
    using Component::Component;
    void btn1Deck();
    void btn2Deck();
    void btn3Deck();
    void OnClickRateUs();
    void OnClickShare();
    void OnClickHowtoPlay();
};

// The rules screen.
class HowToPlay : public Component {
  public:
    using Component::Component;
    void onFrame(float elapsed) override;
    void btnBack();
};

// Screen loads for buttons.
class SceneLoader : public Component {
  public:
    using Component::Component;
    void fourPlayerKatte() { rt.loadScreen(modeInfo(ModeId::SingleSir).screen); }
    void fourPlayerHide() { rt.loadScreen(modeInfo(ModeId::DoubleSir).screen); }
};

}  // namespace pelvaro
