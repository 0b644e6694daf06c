/*
 * Adds the headset's audio settings to the device object. Getters read the current profile from
 * TClassDeviceHeadset::Current on each call. Each setter validates its argument, then goes through
 * Change. Change checks that the headset is plugged in and, inside RunChange, edits the current
 * profile, sends the matching audio requests and then calls Apply. Properties appends the headset
 * interface after the device interface's values.
 */
#include "dbus/headset_object.h"

#include "dbus/bus_names.h"
#include "device/headset/audio_requests.h"

namespace zentak_dbus {

namespace {
// The valid presets are therefore 0 to 5; 6 and above are refused.
constexpr uint kPresets = 6;  // 0 off, 1-5 a preset
}

HeadsetObject::HeadsetObject(ServiceState& state, int index,
                             headset::TClassDeviceHeadset& headset, QObject* parent)
    : DeviceObject(state, index, QStringLiteral("headset"), parent), headset_(headset) {}

std::vector<std::pair<QString, QVariantMap>> HeadsetObject::Properties() const {
  auto all = DeviceObject::Properties();
  all.push_back({kHeadsetInterface,
                 {{"Volume", Volume()},
                  {"MicrophoneVolume", MicrophoneVolume()},
                  {"Muted", Muted()},
                  {"MicrophoneMuted", MicrophoneMuted()},
                  {"EqualiserPreset", EqualiserPreset()},
                  {"Virtual71", Virtual71()}}});
  return all;
}

// The lambda always reports success, so a change is refused only by the checks that run before it.
void HeadsetObject::Change(const std::function<void(headset::HeadsetProfile&)>& edit) {
  if (!CheckPlugged()) return;
  RunChange([&] {
    edit(Profile());
    Apply();
    return true;
  });
}

bool HeadsetObject::CheckPercent(const char* what, uint value) {
  if (value <= 100) return true;
  // The value is unsigned, so only values above 100 fail. For example, 101 is refused and nothing
  // is sent.
  return Refuse(kErrorInvalidArgument, QString("%1 %2 is not 0 to 100").arg(what).arg(value));
}

void HeadsetObject::SetVolume(uint volume) {
  if (!CheckPercent("volume", volume)) return;
  Change([&](headset::HeadsetProfile& p) {
    // The request sends the value stored in the profile, already narrowed to one byte.
    p.masterVolume = std::uint8_t(volume);
    headset_.SendAudioRequest(headset::kSetMasterVolume, p.masterVolume);
    // The system keeps the balance: left and right follow from it.
    headset_.RefreshAudioState();
  });
}

void HeadsetObject::SetMicrophoneVolume(uint volume) {
  if (!CheckPercent("microphone volume", volume)) return;
  Change([&](headset::HeadsetProfile& p) {
    p.micVolume = std::uint8_t(volume);
    headset_.SendAudioRequest(headset::kSetMicVolume, p.micVolume);
  });
}

void HeadsetObject::SetMuted(bool muted) {
  Change([&](headset::HeadsetProfile& p) {
    // Only bit 0 changes and the other bits stay. Example: mute 0x02 with muted=true becomes 0x03,
    // and the request sends 1.
    p.mute = std::uint8_t((p.mute & ~1) | (muted ? 1 : 0));
    headset_.SendAudioRequest(headset::kSetMute, p.mute & 1);
  });
}

void HeadsetObject::SetMicrophoneMuted(bool muted) {
  Change([&](headset::HeadsetProfile& p) {
    p.micMute = std::uint8_t((p.micMute & ~1) | (muted ? 1 : 0));
    headset_.SendAudioRequest(headset::kSetMicMute, p.micMute & 1);
  });
}

void HeadsetObject::SetEqualiserPreset(uint preset) {
  if (preset >= kPresets)
    return void(Refuse(kErrorInvalidArgument,
                       QString("equaliser preset %1 is not 0 (off) to 5").arg(preset)));
  Change([&](headset::HeadsetProfile& p) {
    p.preset = std::uint8_t(preset);
    // Preset 3 sends preset 3, then equaliser on (1). Preset 0 sends preset 0, then equaliser off
    // (0).
    headset_.SendAudioRequest(headset::kEqualiserPreset, preset);
    headset_.SendAudioRequest(headset::kEqualiserOn, preset != 0 ? 1 : 0);
  });
}

void HeadsetObject::SetVirtual71(bool on) {
  Change([&](headset::HeadsetProfile& p) {
    // The profile stores 0 or 1, whatever nonzero value the getter might read.
    p.virtual71 = on ? 1 : 0;
    headset_.SendAudioRequest(headset::kVirtual71, p.virtual71);
  });
}

}  // namespace zentak_dbus
