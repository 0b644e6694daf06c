#pragma once
// The input hooks of the macro engine on Linux: one application-wide Qt event filter, installed
// only while the engine wishes a hook and the application is active. It sees only this program's
// input, so nothing typed into another program can end up in a macro. Keys are identified by
// their native scan code and timed by the native event timestamp; a swallowed key never reaches
// the widget it was meant for. Mouse buttons are offered to the engine, never swallowed.
#include <QObject>
#include <QPointF>

#include "macro/macro_editor.h"

namespace macro {

// What the filter asks of the window it records for.
class InputTarget {
 public:
  virtual ~InputTarget() = default;
  virtual bool WindowActive() const = 0;
  virtual bool CaptureFocused() const = 0;  // the key-capture field is visible and focused
  virtual bool OnOwnSurface(QPointF globalPosition) const = 0;
  virtual bool SkinControlActive() const = 0;
};

class QtInputHooks : public QObject, public InputHooks {
  Q_OBJECT
 public:
  QtInputHooks(MacroEditor& editor, InputTarget& target);
  ~QtInputHooks() override;

  void SetInstalled(bool keyboard, bool mouse) override;
  bool KeyboardInstalled() const { return keyboard_; }
  bool MouseInstalled() const { return mouse_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MacroEditor& editor_;
  InputTarget& target_;
  bool keyboard_ = false;
  bool mouse_ = false;
  bool filtering_ = false;
};

}  // namespace macro
