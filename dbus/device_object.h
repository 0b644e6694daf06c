#pragma once
// /io/zentak/GamingIntegration/device/N: one product, whether plugged in or not, with its
// profiles. Every change runs as the window runs it: a profile chosen from the profile menu and
// then Apply, an import or export through the profile files, a reset of the chosen profile.
#include <QStringList>

#include "dbus/service_object.h"
#include "device/class_device.h"

namespace zentak_dbus {

class DeviceObject : public ServiceObject {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name)
  Q_PROPERTY(QString Kind READ Kind)
  Q_PROPERTY(bool Plugged READ Plugged)
  Q_PROPERTY(QString FirmwareVersion READ FirmwareVersion)
  Q_PROPERTY(QStringList ProfileNames READ ProfileNames)
  Q_PROPERTY(int CurrentProfile READ CurrentProfile)
  Q_PROPERTY(int ChosenProfile READ ChosenProfile)

 public:
  DeviceObject(ServiceState& state, int index, QString kind, QObject* parent = nullptr);

  QString Name() const;
  QString Kind() const { return kind_; }
  bool Plugged() const;
  QString FirmwareVersion() const;
  QStringList ProfileNames() const;
  int CurrentProfile() const { return Device().currentProfile; }
  int ChosenProfile() const { return Device().chosenProfile; }

 public slots:
  void SelectProfile(int index);
  void ExportProfile(int index, const QString& path);
  void ImportProfile(int index, const QString& path);
  void ResetProfile(int index);

 protected:
  std::vector<std::pair<QString, QVariantMap>> Properties() const override;
  device::TClassDevice& Device() const { return *state_.devices.DeviceAt(index_); }
  int ChangedDevice() const override { return index_; }
  // Refuses, with the error sent, unless the device is plugged in and `index` names a profile.
  bool CheckPluggedProfile(int index);
  bool CheckPlugged();
  bool CheckProfileIndex(int index);
  // The new current profile's settings as Apply writes them: the device and the profile files.
  void Apply() const;

 private:
  bool CheckTransferPath(const QString& path);

  int index_;
  QString kind_;
};

}  // namespace zentak_dbus
