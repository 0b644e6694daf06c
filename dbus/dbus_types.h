#pragma once
// The structured values the interfaces carry, with their D-Bus marshalling. Header only, so that
// zentakctl uses the same definitions without linking the service.
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QList>
#include <QMetaType>

namespace zentak_dbus {

// One DPI level of the mouse: "(buu)".
struct DpiLevelInfo {
  bool enabled = false;
  uint dpi = 0;     // 0 while the mouse has not told its DPI table
  uint colour = 0;  // 0xRRGGBB
  friend bool operator==(const DpiLevelInfo&, const DpiLevelInfo&) = default;
};
using DpiLevelList = QList<DpiLevelInfo>;

inline QDBusArgument& operator<<(QDBusArgument& out, const DpiLevelInfo& level) {
  out.beginStructure();
  out << level.enabled << level.dpi << level.colour;
  out.endStructure();
  return out;
}
inline const QDBusArgument& operator>>(const QDBusArgument& in, DpiLevelInfo& level) {
  in.beginStructure();
  in >> level.enabled >> level.dpi >> level.colour;
  in.endStructure();
  return in;
}

// Makes the types known to QtDBus; call before the first connection uses them.
inline void RegisterTypes() {
  qDBusRegisterMetaType<DpiLevelInfo>();
  qDBusRegisterMetaType<DpiLevelList>();
  qDBusRegisterMetaType<QList<uint>>();
}

}  // namespace zentak_dbus

Q_DECLARE_METATYPE(zentak_dbus::DpiLevelInfo)
