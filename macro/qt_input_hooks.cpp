/*
 * Connects Qt input to the macro editor. The constructor forwards changes in the application's
 * active state to the editor. SetInstalled records which kinds of input are wanted and keeps a
 * single application-wide event filter installed only while at least one kind is wanted.
 * eventFilter checks those flags on every event. It turns key and mouse-button events from
 * top-level windows into MacroEditor calls, passing context read from InputTarget. The filter's
 * return value decides whether a key is swallowed.
 */
#include "macro/qt_input_hooks.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "macro/qt_key_names.h"

namespace macro {
namespace {

// Only these five buttons map to event bits. Any other button gives 0, and the filter ignores it.
std::uint16_t ButtonBit(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MacroEvent::kLeft;
    case Qt::RightButton:
      return MacroEvent::kRight;
    case Qt::MiddleButton:
      return MacroEvent::kMiddle;
    case Qt::BackButton:
      return MacroEvent::kBackward;
    case Qt::ForwardButton:
      return MacroEvent::kForward;
    default:
      return 0;
  }
}

}  // namespace

QtInputHooks::QtInputHooks(MacroEditor& editor, InputTarget& target)
    : editor_(editor), target_(target) {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              editor_.ApplicationActive(state == Qt::ApplicationActive);
            });
  }
}

QtInputHooks::~QtInputHooks() { SetInstalled(false, false); }

void QtInputHooks::SetInstalled(bool keyboard, bool mouse) {
  keyboard_ = keyboard;
  mouse_ = mouse;
  bool wanted = keyboard || mouse;
  // The filter is installed or removed only when `wanted` changes, so repeated calls never install
  // it twice. The two flags are still updated, and eventFilter reads them on each event.
  if (wanted == filtering_ || !QCoreApplication::instance()) return;
  filtering_ = wanted;
  if (wanted)
    QCoreApplication::instance()->installEventFilter(this);
  else
    QCoreApplication::instance()->removeEventFilter(this);
}

bool QtInputHooks::eventFilter(QObject* watched, QEvent* event) {
  // Input reaches a top-level window first and is then passed on to its widgets, each time
  // through this filter; the window's delivery is the one that counts.
  if (!watched->isWindowType()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (!keyboard_) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      KeyContext context{target_.WindowActive(), target_.CaptureFocused()};
      // Auto-repeated keys never reach KeyboardEvent. The editor only decides whether to swallow
      // them as well.
      if (key->isAutoRepeat()) return editor_.Swallows(context);
      std::optional<ScanInput> input = ScanInputFromKeyEvent(*key);
      // A key that cannot be identified is passed on as scan code 0, keeping only the release
      // flag.
      ScanInput scan = input.value_or(ScanInput{
          0, std::uint8_t(event->type() == QEvent::KeyRelease ? key_flags::kRelease : 0)});
      // A true result stops Qt from delivering the key any further.
      return editor_.KeyboardEvent(scan, std::uint32_t(key->timestamp()), context);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      if (!mouse_) return false;
      auto* mouse = static_cast<QMouseEvent*>(event);
      std::uint16_t bit = ButtonBit(mouse->button());
      if (bit == 0) return false;
      MouseContext context{target_.WindowActive(), target_.OnOwnSurface(mouse->globalPosition()),
                           target_.SkinControlActive()};
      editor_.MouseEvent(bit, event->type() == QEvent::MouseButtonPress,
                         std::uint32_t(mouse->timestamp()), context);
      // Mouse buttons are reported to the editor but always passed on.
      return false;
    }
    default:
      return false;
  }
}

}  // namespace macro
