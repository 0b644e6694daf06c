#pragma once
// Creates the run-time controls that pages and pop-ups ask the main window for, each kind up to
// device::kMaxRuntimeControls alive at a time. A control's parent is the window of the skin it
// is created for (the main window when none is given).
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "device/runtime_controls.h"
#include "ui/controls/runtime_edit.h"

namespace ui {

class RuntimeControlFactory {
 public:
  enum Kind { kEdit, kColourGroup, kMenu, kTimer, kKindCount };

  explicit RuntimeControlFactory(QWidget* mainWindow);

  bool CreateEdit(std::unique_ptr<device::RuntimeEdit>& edit, skin::TSkin* owner,
                  const RuntimeEditStyle& style, device::EditKeyHandler onKey,
                  device::EditChangeHandler onChange);
  bool CreateColourPanelGroup(std::unique_ptr<device::ColourPanelGroup>& group,
                              device::ColourHandler onColour, skin::TSkin* owner,
                              device::ColourEditHandler onEdit);
  bool CreateMenu(std::unique_ptr<device::RuntimeMenu>& menu, skin::TSkin* owner);
  bool CreateTimer(std::unique_ptr<device::RuntimeTimer>& timer, int intervalMs,
                   device::TimerHandler onTick, bool enabled);

  int Alive(Kind kind) const { return (*alive_)[kind]; }

 private:
  // A place for one more control of the kind, given back when the control goes; none at the
  // limit.
  std::shared_ptr<void> TakeSlot(Kind kind);
  QWidget* ParentFor(skin::TSkin* owner) const;

  QPointer<QWidget> mainWindow_;
  std::shared_ptr<std::array<int, kKindCount>> alive_ =
      std::make_shared<std::array<int, kKindCount>>();
};

}  // namespace ui
