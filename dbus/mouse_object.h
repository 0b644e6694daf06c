#pragma once
// The gaming mouse's settings in its current profile (io.zentak.GamingIntegration1.Mouse), beside
// the device interface. A change edits the current profile as the sensitivity or lighting page
// does, previews it on the mouse, and is then applied as Apply applies it.
#include <QList>

#include "dbus/dbus_types.h"
#include "dbus/device_object.h"
#include "device/mouse/vyk_mouse_device.h"

namespace zentak_dbus {

class MouseObject : public DeviceObject {
  Q_OBJECT
  Q_PROPERTY(zentak_dbus::DpiLevelList DpiLevels READ DpiLevels)
  Q_PROPERTY(QList<uint> DpiSteps READ DpiSteps)
  Q_PROPERTY(int DpiLevel READ DpiLevel)
  Q_PROPERTY(uint ReportRate READ ReportRate)
  Q_PROPERTY(uint LightingEffect READ LightingEffect)

 public:
  MouseObject(ServiceState& state, int index, mouse::TClassDeviceVykMouse& mouse,
              QObject* parent = nullptr);

  DpiLevelList DpiLevels() const;
  QList<uint> DpiSteps() const;
  int DpiLevel() const;
  uint ReportRate() const;
  uint LightingEffect() const;

 public slots:
  void SelectDpiLevel(int level);
  void SetReportRate(uint hertz);
  void SetDpi(int level, uint dpi);
  void SetLighting(uint effect, uint speed, uint brightness, const QList<uint>& colours);

 protected:
  std::vector<std::pair<QString, QVariantMap>> Properties() const override;

 private:
  mouse::MouseSettingsBlock& Settings() const { return mouse_.Profiles().Current().settings; }
  // Previews the edited settings on the mouse, then applies them.
  bool PreviewAndApply();
  bool CheckLevel(int level);

  mouse::TClassDeviceVykMouse& mouse_;
};

}  // namespace zentak_dbus
