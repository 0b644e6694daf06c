/*
 * Enter and Leave walk the window's current direct, non-menu children each time and match them to
 * the states remembered for them.
 */
#include "ui/main/busy_mode.h"

#include <QMenu>
#include <QWidget>

namespace ui {

namespace {

// The window's controls: its direct children, without its menus (they stay usable).
QList<QWidget*> Controls(QWidget& window) {
  QList<QWidget*> controls;
  for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!qobject_cast<QMenu*>(w)) controls.push_back(w);
  return controls;
}

}  // namespace

bool BusyMode::Enter() {
  if (depth_++ > 0) return false;
  window_.setCursor(Qt::WaitCursor);
  remembered_.clear();
  int count = 0;
  for (QWidget* w : Controls(window_)) {
    // QPointer guards each remembered control, so a control deleted while busy leaves a null that
    // matches nothing.
    if (count++ < kMaxRememberedControls) remembered_.emplace_back(w, w->isEnabled());
    w->setEnabled(false);
  }
  return true;
}

bool BusyMode::Leave() {
  if (depth_ == 0 || --depth_ > 0) return false;
  int count = 0;
  for (QWidget* w : Controls(window_)) {
    bool enabled = true;
    if (count++ < kMaxRememberedControls)
      for (const auto& [widget, was] : remembered_)
        if (widget == w) enabled = was;
    w->setEnabled(enabled);
  }
  remembered_.clear();
  window_.unsetCursor();
  return true;
}

}  // namespace ui
