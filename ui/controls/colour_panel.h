#pragma once
// The colour-panel group of the lighting pages: the colour field with its brightness track bar
// (skin/qt/colour_field.h, the same picker the colour window shows) and three digit-only edits
// for red, green and blue whose text is clamped to 0..255 before their handler runs.
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "device/runtime_controls.h"
#include "skin/qt/colour_field.h"
#include "ui/controls/runtime_edit.h"

namespace ui {

class QtColourPanelGroup : public device::ColourPanelGroup {
 public:
  QtColourPanelGroup(QWidget* parent, QWidget* mainWindow, device::ColourHandler onColour,
                     device::ColourEditHandler onEdit, std::shared_ptr<void> slot);
  ~QtColourPanelGroup() override;

  device::RuntimeEdit& Edit(Channel channel) override { return *edits_[channel]; }
  void SetColour(skin::Colour colour) override;
  skin::Colour Colour() const override { return colour_; }
  void SetEnabled(bool enabled) override;
  bool EmbedField(skin::TSkin* skin, std::string_view control) override;
  bool EmbedSlider(skin::TSkin* skin, std::string_view control) override;
  void Hide() override;

  skin::ColourField* Field() const { return field_; }
  skin::ColourTrackBar* Slider() const { return slider_; }

 private:
  void EditChanged(Channel channel);

  QPointer<skin::ColourField> field_;
  QPointer<skin::ColourTrackBar> slider_;
  std::array<std::unique_ptr<QtRuntimeEdit>, 3> edits_;
  device::ColourHandler onColour_;
  device::ColourEditHandler onEdit_;
  std::shared_ptr<void> slot_;
  skin::Colour colour_ = 0;
  bool clamping_ = false;
};

}  // namespace ui
