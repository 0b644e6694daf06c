/*
 * Puts the device manager's products on the session bus and keeps their properties published. The
 * constructor builds one object per supported device, with its adaptors, plus the manager object
 * holding their paths. Register then exports them and takes the name. Bus changes, device manager
 * events and window input all end in ScheduleLook, which collapses into one LookNow on the event
 * loop. LookNow has every object publish what changed.
 */
#include "dbus/gaming_service.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QEvent>
#include <QTimer>
#include <cstdio>

#include "dbus/bus_names.h"
#include "dbus/dbus_types.h"
#include "dbus/device_adaptor.h"
#include "dbus/headset_adaptor.h"
#include "dbus/headset_object.h"
#include "dbus/manager_adaptor.h"
#include "dbus/manager_object.h"
#include "dbus/mouse_adaptor.h"
#include "dbus/mouse_object.h"

namespace zentak_dbus {

GamingService::GamingService(device::DeviceManager& devices, ProgramActions actions)
    : state_{devices, std::move(actions)} {
  RegisterTypes();
  // Changes the bus objects report through the shared state reach the same coalesced look.
  state_.changed = [this] { ScheduleLook(); };
  QList<QDBusObjectPath> paths;
  for (int i = 0; i < devices.DeviceCount(); ++i) {
    device::TClassDevice* dev = devices.DeviceAt(i);
    std::unique_ptr<ServiceObject> object;
    // The object's type decides which interface adaptors are attached. Each adaptor is created
    // with the object as its Qt parent, so it is deleted together with the object.
    if (auto* mouse = dynamic_cast<mouse::TClassDeviceVykMouse*>(dev)) {
      auto m = std::make_unique<MouseObject>(state_, i, *mouse);
      new DeviceAdaptor(m.get());
      new MouseAdaptor(m.get());
      object = std::move(m);
    } else if (auto* headset = dynamic_cast<headset::TClassDeviceHeadset*>(dev)) {
      auto h = std::make_unique<HeadsetObject>(state_, i, *headset);
      new DeviceAdaptor(h.get());
      new HeadsetAdaptor(h.get());
      object = std::move(h);
    } else {
      // The path still uses the device manager's index i, so device path numbers can have gaps.
      continue;  // a product the bus has no interface for
    }
    paths << QDBusObjectPath(object->Path());
    objects_.push_back(std::move(object));
  }
  // The manager is built after the loop, so it receives the full list of paths.
  manager_ = std::make_unique<ManagerObject>(state_, paths);
  new ManagerAdaptor(manager_.get());
}

GamingService::~GamingService() {
  // The filter and the listener both capture `this`. They are removed first, so no look is
  // scheduled while the service is being torn down.
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  state_.devices.SetStateListener(nullptr);
  // When registration never succeeded, there is nothing on the bus to undo.
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(kServiceName);
  bus.unregisterObject(kManagerPath, QDBusConnection::UnregisterTree);
}

bool GamingService::Register() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "zentak: no session bus, the D-Bus service is off\n");
    return false;
  }
  bool exported = bus.registerObject(manager_->Path(), manager_.get());
  // registerObject stands before `&&`, so every object is still registered after one fails.
  for (const auto& object : objects_) exported = bus.registerObject(object->Path(), object.get()) && exported;
  if (!exported || !bus.registerService(kServiceName)) {
    std::fprintf(stderr, "zentak: %s is taken on the session bus, the D-Bus service is off\n",
                 kServiceName);
    // Device paths lie under the manager path, so unregistering the tree removes them as well.
    bus.unregisterObject(kManagerPath, QDBusConnection::UnregisterTree);
    return false;
  }
  registered_ = true;
  // The listener and the filter are installed only after a successful registration. A service that
  // is off never looks.
  state_.devices.SetStateListener([this] { ScheduleLook(); });
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  LookNow();  // records the first values
  return true;
}

void GamingService::ScheduleLook() {
  // lookPending_ merges requests: ten events before control returns to the event loop lead to a
  // single LookNow.
  if (!registered_ || lookPending_) return;
  lookPending_ = true;
  QTimer::singleShot(0, this, [this] { LookNow(); });
}

void GamingService::LookNow() {
  // The flag is cleared before publishing, so a change that happens while publishing schedules a
  // new look.
  lookPending_ = false;
  manager_->PublishChanges();
  for (const auto& object : objects_) object->PublishChanges();
}

bool GamingService::eventFilter(QObject* watched, QEvent* event) {
  // What the user does in a window may change a profile (pages edit the current profile before
  // Apply); a look after each click, key or wheel turn catches it.
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      ScheduleLook();
      break;
    default:
      break;
  }
  // The filter only watches; it never consumes an event.
  return QObject::eventFilter(watched, event);
}

}  // namespace zentak_dbus
