#pragma once
// The program on the session bus: io.zentak.GamingIntegration with the manager object and one
// object per device. It publishes property changes whichever side makes them: changes from the
// bus, the device manager's events (device passes, input reports, commits) and the user's input
// in the program's windows each schedule one look at every property, after which the objects
// emit PropertiesChanged for what differs. Nothing runs while nothing happens.
#include <QDBusConnection>
#include <QObject>
#include <memory>
#include <vector>

#include "dbus/program_actions.h"
#include "dbus/service_object.h"
#include "device/device_manager.h"

namespace zentak_dbus {

class ManagerObject;

class GamingService : public QObject {
 public:
  GamingService(device::DeviceManager& devices, ProgramActions actions);
  ~GamingService() override;
  GamingService(const GamingService&) = delete;
  GamingService& operator=(const GamingService&) = delete;

  // Exports the objects on the session bus and takes the well-known name; false (with the
  // reason on stderr) when there is no session bus or another process owns the name. The
  // program runs on without the service then.
  bool Register();
  bool Registered() const { return registered_; }

  // Schedules one look at every property (the device manager's listener).
  void ScheduleLook();
  // Looks now: every object emits PropertiesChanged for what changed since the last look.
  void LookNow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ServiceState state_;
  std::unique_ptr<ManagerObject> manager_;
  std::vector<std::unique_ptr<ServiceObject>> objects_;  // the manager's devices
  bool lookPending_ = false;
  bool registered_ = false;
};

}  // namespace zentak_dbus
