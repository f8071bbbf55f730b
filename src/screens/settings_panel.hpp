#pragma once
#include "runtime/runtime.hpp"

namespace pelvaro {

// The settings over any screen: speed, the intro skip, the forced card, the table aids,
// sound and volume. Choices apply at once and last while the program runs.
class SettingsPanel : public Component {
  public:
    // Builds the panel (hidden) on top of the current screen's canvas.
    explicit SettingsPanel(Runtime& rt);

    void onCreate() override;
    void onFrame(float elapsed) override;
    bool onKey(const KeyPress& key) override;

    void open();
    void close();
    bool isOpen() const;
    ObjectHandle view() const { return view_; }

  private:
    void refresh();
    void changed();

    ObjectHandle view_, speed_, skipIntro_, forced_, aids_, opponents_, partner_, sound_, volumeDown_,
        volumeUp_, volumeText_, done_;
};

}  // namespace pelvaro
