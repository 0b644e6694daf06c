/*
 * Forwards a firmware update's progress to one skin's percent bar and caption, named by Bind. Each
 * call first checks that a skin and the name it needs are bound, so calls made before Bind or
 * after a Bind with empty names do nothing.
 */
#include "ui/main/firmware_progress.h"

#include "skin/skin.h"

namespace ui {

void FirmwareProgress::Bind(skin::TSkin* skin, const std::string& captionControl,
                            const std::string& progressControl) {
  skin_ = skin;
  caption_ = captionControl;
  progress_ = progressControl;
  // Only both names empty unbinds; with one empty, the other control still works.
  if (captionControl.empty() && progressControl.empty()) skin_ = nullptr;
}

void FirmwareProgress::SetRange(int minimum, int maximum, int value) {
  if (skin_ && !progress_.empty()) skin_->SetPercentRange(progress_, minimum, maximum, value);
}

void FirmwareProgress::Set(int value) {
  if (skin_ && !progress_.empty()) skin_->SetPercentValue(progress_, value);
}

void FirmwareProgress::Step(int step) {
  if (!skin_ || progress_.empty()) return;
  // The step is added to the bar's current value, read back from its button: at 40, Step(5) sets
  // 45.
  if (skin::TSkinButton* b = skin_->FindButton(progress_))
    skin_->SetPercentValue(progress_, b->percentValue + step);
}

void FirmwareProgress::Fill() {
  if (!skin_ || progress_.empty()) return;
  if (skin::TSkinButton* b = skin_->FindButton(progress_))
    skin_->SetPercentValue(progress_, b->percentMaximum);
}

void FirmwareProgress::SetCaption(const std::u16string& text) {
  if (!skin_ || caption_.empty()) return;
  skin_->SetCaption(caption_, text);
  // The caption is flushed straight away, which the bar calls do not do.
  skin_->Flush(false);
}

}  // namespace ui
