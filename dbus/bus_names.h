#pragma once
// The program's names on the session bus: its well-known name, object paths, interfaces and
// errors. Shared by the service and by zentakctl.
#include <QString>

namespace zentak_dbus {

inline constexpr char kServiceName[] = "io.zentak.GamingIntegration";
inline constexpr char kManagerPath[] = "/io/zentak/GamingIntegration";
inline constexpr char kDevicePathPrefix[] = "/io/zentak/GamingIntegration/device/";

inline constexpr char kManagerInterface[] = "io.zentak.GamingIntegration1.Manager";
inline constexpr char kDeviceInterface[] = "io.zentak.GamingIntegration1.Device";
inline constexpr char kMouseInterface[] = "io.zentak.GamingIntegration1.Mouse";
inline constexpr char kHeadsetInterface[] = "io.zentak.GamingIntegration1.Headset";
inline constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";

// A firmware update, a modal window or another change is running: try again later.
inline constexpr char kErrorBusy[] = "io.zentak.GamingIntegration1.Error.Busy";
// The device is not plugged in, or no such device exists.
inline constexpr char kErrorNoDevice[] = "io.zentak.GamingIntegration1.Error.NoDevice";
// A value outside its range; nothing was changed.
inline constexpr char kErrorInvalidArgument[] =
    "io.zentak.GamingIntegration1.Error.InvalidArgument";
// The device or a file failed; the message says why.
inline constexpr char kErrorFailed[] = "io.zentak.GamingIntegration1.Error.Failed";

inline QString DevicePath(int index) {
  return QString::fromLatin1(kDevicePathPrefix) + QString::number(index);
}

}  // namespace zentak_dbus
