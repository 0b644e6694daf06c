/*
 * Builds the Qt run-time controls that pages ask for and caps how many of each kind are alive at
 * once. Each Create method returns true at once if the caller's pointer already holds a control.
 * Otherwise it finds a parent window, takes a slot for the kind and builds a control that holds
 * the slot. Destroying the control releases the slot and lowers the count. The counts sit in a
 * shared array, so a control that outlives the factory can still give its slot back.
 */
#include "ui/main/runtime_control_factory.h"

#include "skin/qt/skin_view.h"
#include "ui/controls/colour_panel.h"
#include "ui/controls/runtime_timer.h"
#include "ui/main/skin_menu.h"

namespace ui {

RuntimeControlFactory::RuntimeControlFactory(QWidget* mainWindow) : mainWindow_(mainWindow) {}

std::shared_ptr<void> RuntimeControlFactory::TakeSlot(Kind kind) {
  // With kMaxRuntimeControls at N, a request made while N controls of the kind are alive gets
  // null, and its Create method returns false.
  if ((*alive_)[kind] >= device::kMaxRuntimeControls) return nullptr;
  ++(*alive_)[kind];
  // The count may outlive the factory; the slot keeps it (and points at it, owning nothing).
  return std::shared_ptr<void>(alive_.get(), [alive = alive_, kind](void*) { --(*alive)[kind]; });
}

QWidget* RuntimeControlFactory::ParentFor(skin::TSkin* owner) const {
  // The owner skin's window is preferred, so a pop-up's controls go on the pop-up. A null owner, a
  // host that is not a view host, or a host with no owner falls back to the main window. That
  // pointer is null once the main window has been destroyed.
  if (owner)
    if (auto* host = dynamic_cast<skin::SkinViewHost*>(&owner->Host()))
      if (QWidget* window = host->Owner()) return window;
  return mainWindow_;
}

bool RuntimeControlFactory::CreateEdit(std::unique_ptr<device::RuntimeEdit>& edit,
                                       skin::TSkin* owner, const RuntimeEditStyle& style,
                                       device::EditKeyHandler onKey,
                                       device::EditChangeHandler onChange) {
  // An existing control is kept and no slot is taken, so repeated calls neither replace it nor
  // count it twice.
  if (edit) return true;
  QWidget* parent = ParentFor(owner);
  if (!parent) return false;
  std::shared_ptr<void> slot = TakeSlot(kEdit);
  if (!slot) return false;
  edit = std::make_unique<QtRuntimeEdit>(parent, mainWindow_, style, std::move(onKey),
                                         std::move(onChange), std::move(slot));
  return true;
}

bool RuntimeControlFactory::CreateColourPanelGroup(
    std::unique_ptr<device::ColourPanelGroup>& group, device::ColourHandler onColour,
    skin::TSkin* owner, device::ColourEditHandler onEdit) {
  if (group) return true;
  QWidget* parent = ParentFor(owner);
  if (!parent) return false;
  std::shared_ptr<void> slot = TakeSlot(kColourGroup);
  if (!slot) return false;
  group = std::make_unique<QtColourPanelGroup>(parent, mainWindow_, std::move(onColour),
                                               std::move(onEdit), std::move(slot));
  return true;
}

bool RuntimeControlFactory::CreateMenu(std::unique_ptr<device::RuntimeMenu>& menu,
                                       skin::TSkin* owner) {
  if (menu) return true;
  QWidget* parent = ParentFor(owner);
  if (!parent) return false;
  std::shared_ptr<void> slot = TakeSlot(kMenu);
  if (!slot) return false;
  menu = std::make_unique<QtRuntimeMenu>(parent, std::move(slot));
  return true;
}

bool RuntimeControlFactory::CreateTimer(std::unique_ptr<device::RuntimeTimer>& timer,
                                        int intervalMs, device::TimerHandler onTick,
                                        bool enabled) {
  // A timer needs no parent window, so only the slot limit can refuse one.
  if (timer) return true;
  std::shared_ptr<void> slot = TakeSlot(kTimer);
  if (!slot) return false;
  timer = std::make_unique<QtRuntimeTimer>(intervalMs, std::move(onTick), std::move(slot));
  // The timer's enabled state is set after construction, once the slot is held.
  timer->SetEnabled(enabled);
  return true;
}

}  // namespace ui
