/*
 * Holds the shared machinery of the bus objects. BusyReason decides whether a change may start.
 * RunChange wraps one change with that check, a guard flag, the window refresh and the publish
 * request. PublishChanges sends only the property values that differ from the ones it published
 * last.
 */
#include "dbus/service_object.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

#include "dbus/bus_names.h"

namespace zentak_dbus {

// Checks run in order: firmware update, then, when writesToo is set, a running bus change or any
// device with commandBusy, and finally the program's own reason.
QString ServiceState::BusyReason(bool writesToo) const {
  if (devices.UpdatingFirmware()) return QStringLiteral("a firmware update is running");
  if (writesToo && changing) return QStringLiteral("another change is being written");
  for (int i = 0; writesToo && i < devices.DeviceCount(); ++i)
    if (devices.DeviceAt(i) && devices.DeviceAt(i)->commandBusy)
      return QStringLiteral("a device is being written");
  return actions.busyReason ? actions.busyReason() : QString();
}

// The first call only stores the values. Keys that disappear are never reported, and the
// invalidated list is always empty.
void ServiceObject::PublishChanges() {
  for (const auto& [interface, values] : Properties()) {
    QVariantMap& last = published_[interface];
    QVariantMap changed;
    for (auto it = values.begin(); it != values.end(); ++it)
      if (!last.contains(it.key()) || last.value(it.key()) != it.value())
        changed.insert(it.key(), it.value());
    last = values;
    if (!recorded_ || changed.isEmpty()) continue;
    QDBusMessage signal = QDBusMessage::createSignal(path_, kPropertiesInterface,
                                                     QStringLiteral("PropertiesChanged"));
    signal << interface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
  }
  recorded_ = true;
}

bool ServiceObject::Refuse(const char* error, const QString& message) const {
  // Called directly rather than from the bus, this only returns false.
  if (calledFromDBus()) sendErrorReply(QString::fromLatin1(error), message);
  return false;
}

bool ServiceObject::RunChange(const std::function<bool()>& change, bool pagesCurrent) {
  const QString busy = state_.BusyReason();
  if (!busy.isEmpty()) return Refuse(kErrorBusy, busy);
  // The flag makes any bus change arriving during this change's waits refuse with Busy.
  state_.changing = true;
  const bool done = change();
  state_.changing = false;
  // Refresh and publishing follow even when the change failed.
  if (state_.actions.refreshWindow)
    state_.actions.refreshWindow(pagesCurrent ? kNoDevice : ChangedDevice());
  if (state_.changed) state_.changed();
  return done;
}

}  // namespace zentak_dbus
