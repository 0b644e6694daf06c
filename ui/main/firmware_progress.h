#pragma once
// Where a firmware update shows its progress: a caption and a percent bar of some skin (the
// main skin unless a page names its own). The device layer binds the two controls, then moves
// the bar and sets the caption; with nothing bound every call does nothing.
#include <string>

namespace skin {
class TSkin;
}

namespace ui {

class FirmwareProgress {
 public:
  // Both names empty: unbound.
  void Bind(skin::TSkin* skin, const std::string& captionControl,
            const std::string& progressControl);
  void SetRange(int minimum, int maximum, int value);
  void Set(int value);
  void Step(int step);
  void Fill();
  void SetCaption(const std::u16string& text);

 private:
  skin::TSkin* skin_ = nullptr;
  std::string caption_;
  std::string progress_;
};

}  // namespace ui
