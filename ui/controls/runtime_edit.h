#pragma once
// The Qt side of device::RuntimeEdit: a borderless line edit without context menu, optionally
// centred and digits-only, whose keys and changes go to plain handlers.
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "device/runtime_controls.h"

namespace ui {

struct RuntimeEditStyle {
  bool readOnly = false;
  bool centred = false;
  bool digitsOnly = false;
  int maxLength = 0;  // 0: no limit
};

class RuntimeLineEdit : public QLineEdit {
 public:
  RuntimeLineEdit(QWidget* parent, const RuntimeEditStyle& style);
  std::function<bool(int key)> onKey;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class QtRuntimeEdit : public device::RuntimeEdit {
 public:
  // `mainWindow` gives embedded edits their font; `slot` is released with the handle.
  QtRuntimeEdit(QWidget* parent, QWidget* mainWindow, const RuntimeEditStyle& style,
                device::EditKeyHandler onKey, device::EditChangeHandler onChange,
                std::shared_ptr<void> slot);
  ~QtRuntimeEdit() override;

  std::u16string Text() const override;
  void SetText(std::u16string_view text) override;
  void SetReadOnly(bool readOnly) override;
  void SetEnabled(bool enabled) override;
  void SelectAll() override;
  bool Embed(skin::TSkin* skin, std::string_view control, bool focus, skin::Colour textColour,
             skin::Colour background) override;
  bool EmbedSampled(skin::TSkin* skin, std::string_view control, int sampleX, int sampleY,
                    bool focus) override;
  void Hide() override;
  bool IsVisible() const override;
  bool HasFocus() const override;

  QLineEdit* Widget() const { return edit_; }

 private:
  QPointer<RuntimeLineEdit> edit_;
  QPointer<QWidget> mainWindow_;
  std::shared_ptr<void> slot_;
};

}  // namespace ui
