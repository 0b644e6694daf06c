#pragma once
// What every object of the service shares: the program it drives, the refusal of changes while
// the program is busy, named error replies, and PropertiesChanged for every property whose value
// differs from the one published last, whichever side changed it.
#include <QDBusContext>
#include <QMap>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

#include "dbus/program_actions.h"
#include "device/device_manager.h"

namespace zentak_dbus {

// The state the service's objects share.
struct ServiceState {
  device::DeviceManager& devices;
  ProgramActions actions;
  bool changing = false;  // a change from the bus is being written (its waits run the loop)
  // Told after a change from the bus, so that every object publishes what it changed.
  std::function<void()> changed{};

  // Why no change can run now; empty when one can. `writesToo`: also while a device is being
  // written (a change would nest inside that write's wait).
  QString BusyReason(bool writesToo = true) const;
};

class ServiceObject : public QObject, protected QDBusContext {
  Q_OBJECT
 public:
  ServiceObject(ServiceState& state, QString path, QObject* parent = nullptr)
      : QObject(parent), state_(state), path_(std::move(path)) {}

  const QString& Path() const { return path_; }
  // Emits PropertiesChanged, one signal per interface, for the properties that changed since the
  // last call; the first call only records the values.
  void PublishChanges();

 protected:
  // Every property of the object, by interface.
  virtual std::vector<std::pair<QString, QVariantMap>> Properties() const = 0;
  // The device whose pages a change of this object touches (kEveryDevice for the manager's).
  virtual int ChangedDevice() const { return kEveryDevice; }

  // Sends the named error to a caller on the bus; false, for `return Refuse(...)`.
  bool Refuse(const char* error, const QString& message) const;
  // Runs `change` as one change from the bus: refused with Busy while the program is busy or
  // another change runs; the window follows and the objects publish afterwards. What `change`
  // returns is the result. `pagesCurrent`: the device's pages already show what the change did
  // (its own profile switch and reset redraw them; an export changes nothing on them).
  bool RunChange(const std::function<bool()>& change, bool pagesCurrent = false);

  ServiceState& state_;

 private:
  QString path_;
  QMap<QString, QVariantMap> published_;
  bool recorded_ = false;
};

}  // namespace zentak_dbus
