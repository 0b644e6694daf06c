#pragma once
// The gaming headset's audio settings in its current profile (io.zentak.GamingIntegration1.
// Headset), beside the device interface. A change edits the current profile and sends the audio
// request as the headset pages do, and is then applied as Apply applies it.
#include "dbus/device_object.h"
#include "device/headset/class_device_headset.h"

namespace zentak_dbus {

class HeadsetObject : public DeviceObject {
  Q_OBJECT
  Q_PROPERTY(uint Volume READ Volume)
  Q_PROPERTY(uint MicrophoneVolume READ MicrophoneVolume)
  Q_PROPERTY(bool Muted READ Muted)
  Q_PROPERTY(bool MicrophoneMuted READ MicrophoneMuted)
  Q_PROPERTY(uint EqualiserPreset READ EqualiserPreset)
  Q_PROPERTY(bool Virtual71 READ Virtual71)

 public:
  HeadsetObject(ServiceState& state, int index, headset::TClassDeviceHeadset& headset,
                QObject* parent = nullptr);

  uint Volume() const { return Profile().masterVolume; }
  uint MicrophoneVolume() const { return Profile().micVolume; }
  bool Muted() const { return Profile().mute & 1; }
  bool MicrophoneMuted() const { return Profile().micMute & 1; }
  uint EqualiserPreset() const { return Profile().preset; }
  bool Virtual71() const { return Profile().virtual71 != 0; }

 public slots:
  void SetVolume(uint volume);
  void SetMicrophoneVolume(uint volume);
  void SetMuted(bool muted);
  void SetMicrophoneMuted(bool muted);
  void SetEqualiserPreset(uint preset);
  void SetVirtual71(bool on);

 protected:
  std::vector<std::pair<QString, QVariantMap>> Properties() const override;

 private:
  headset::HeadsetProfile& Profile() const { return headset_.Current(); }
  // Runs `edit` on the current profile, then applies it.
  void Change(const std::function<void(headset::HeadsetProfile&)>& edit);
  bool CheckPercent(const char* what, uint value);

  headset::TClassDeviceHeadset& headset_;
};

}  // namespace zentak_dbus
