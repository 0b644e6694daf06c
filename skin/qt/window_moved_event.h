#pragma once
// The notification a skin sends its owner after the user dragged the window by its background.
// The receiver checks the type and the marker, so a stray event of the same number is ignored.
#include <QEvent>

namespace skin {

class WindowMovedEvent : public QEvent {
 public:
  static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 200);
  static constexpr quint32 kMarker = 0x5A4B574D;  // "ZKWM"

  WindowMovedEvent() : QEvent(kType) {}
  quint32 Marker() const { return marker_; }

  static bool Is(const QEvent* event) {
    auto* moved = dynamic_cast<const WindowMovedEvent*>(event);
    return moved && moved->type() == kType && moved->Marker() == kMarker;
  }

 private:
  quint32 marker_ = kMarker;
};

}  // namespace skin
