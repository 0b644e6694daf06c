/*
 * Exposes one product of the device manager on the bus, plugged in or not. Every getter reads the
 * device through Device() on each call, so values follow the device's current state. Properties
 * gathers them per interface, and subclasses append their own interface. Each slot first validates
 * its arguments with the Check helpers: a failed check has already sent the error through Refuse,
 * and the slot returns. The slot then hands the device change to RunChange as a lambda that
 * returns true on success or Refuse's result.
 */
#include "dbus/device_object.h"

#include <QFileInfo>
#include <filesystem>

#include "common/utf16.h"
#include "common/version_text.h"
#include "dbus/bus_names.h"
#include "device/language_text.h"

namespace zentak_dbus {

namespace {

// Both profile records begin with the name: UTF-16LE, 20 characters and a terminating zero.
constexpr std::size_t kProfileNameChars = 21;

QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

DeviceObject::DeviceObject(ServiceState& state, int index, QString kind, QObject* parent)
    : ServiceObject(state, DevicePath(index), parent), index_(index), kind_(std::move(kind)) {}

QString DeviceObject::Name() const {
  // The language table's text is preferred. When that text is empty, the product name is used.
  std::u16string name = device::LanguageText(Device().DisplayNameTextIndex());
  if (name.empty()) name = Device().productName;
  return Text(name);
}

bool DeviceObject::Plugged() const { return state_.devices.IsDevicePresent(&Device(), true); }

QString DeviceObject::FirmwareVersion() const {
  const device::TClassDevice& dev = Device();
  // An unplugged device, or a negative hidVersion, gives an empty string. Example: 0x0105 reads
  // "1.05", followed by "-" and the secondary version when there is one.
  if (!Plugged() || dev.hidVersion < 0) return {};
  QString text = QString::fromStdString(VersionText(std::uint16_t(dev.hidVersion)));
  if (dev.HasSecondaryFirmware() && dev.secondaryVersion >= 0)
    text += "-" + QString::fromStdString(VersionText(std::uint16_t(dev.secondaryVersion)));
  return text;
}

QStringList DeviceObject::ProfileNames() const {
  QStringList names;
  for (int i = 0; i < device::kProfileCount; ++i) {
    const device::ProfileRecordRef ref = Device().ProfileRecord(i);
    // A record that is too short gives an empty name rather than a missing one, so list positions
    // stay equal to profile indices.
    names << (ref.record.size() >= kProfileNameChars * 2
                  ? Text(utf16::ReadField(ref.record.data(), kProfileNameChars))
                  : QString());
  }
  return names;
}

std::vector<std::pair<QString, QVariantMap>> DeviceObject::Properties() const {
  return {{kDeviceInterface,
           {{"Name", Name()},
            {"Kind", Kind()},
            {"Plugged", Plugged()},
            {"FirmwareVersion", FirmwareVersion()},
            {"ProfileNames", ProfileNames()},
            {"CurrentProfile", CurrentProfile()},
            {"ChosenProfile", ChosenProfile()}}}};
}

bool DeviceObject::CheckPlugged() {
  if (Plugged()) return true;
  return Refuse(kErrorNoDevice, Name() + " is not plugged in");
}

bool DeviceObject::CheckProfileIndex(int index) {
  if (index >= 0 && index < device::kProfileCount) return true;
  return Refuse(kErrorInvalidArgument,
                QString("profile %1 does not exist (0 to %2)").arg(index).arg(device::kProfileCount - 1));
}

bool DeviceObject::CheckPluggedProfile(int index) {
  // The index is checked first, so an out-of-range index reports InvalidArgument even when the
  // device is unplugged.
  return CheckProfileIndex(index) && CheckPlugged();
}

void DeviceObject::Apply() const {
  // When ProgramActions carries no apply action, this step does nothing.
  if (state_.actions.apply) state_.actions.apply();
}

void DeviceObject::SelectProfile(int index) {
  if (!CheckPluggedProfile(index)) return;
  RunChange(
      [&] {
        Device().SelectProfile(index);
        Apply();
        return true;
      },
      true);
}

// A profile file of the caller's: an absolute path, never one of the program's own profiles.
bool DeviceObject::CheckTransferPath(const QString& path) {
  // An empty path, a relative path or a path containing a NUL character is refused before any file
  // is touched.
  if (path.isEmpty() || !QFileInfo(path).isAbsolute() || path.contains(QChar(0)))
    return Refuse(kErrorInvalidArgument, "the file must be given with its absolute path");
  // This keeps an export from writing over, and an import from reading, a file the device manager
  // counts as the program's own.
  if (state_.devices.IsOwnProfileFile(path.toStdString()))
    return Refuse(kErrorInvalidArgument, path + " is one of the program's own profile files");
  return true;
}

void DeviceObject::ExportProfile(int index, const QString& path) {
  // Export checks only the index and the path, not whether the device is plugged in.
  if (!CheckProfileIndex(index) || !CheckTransferPath(path)) return;
  RunChange([&] {
    // In TransferProfile, false exports the profile to the file and true imports it.
    if (Device().TransferProfile(false, index, path.toStdString())) return true;
    return Refuse(kErrorFailed, "cannot write " + path);
  }, true);
}

void DeviceObject::ImportProfile(int index, const QString& path) {
  if (!CheckPluggedProfile(index) || !CheckTransferPath(path)) return;
  // A missing file is reported as Failed here, before RunChange starts.
  if (!QFileInfo(path).isFile())
    return void(Refuse(kErrorFailed, path + " does not exist or is no file"));
  RunChange([&] {
    if (!Device().TransferProfile(true, index, path.toStdString()))
      return Refuse(kErrorFailed, path + " is no valid " +
                                      QString::fromStdString(Device().ProfileFileTitle()) +
                                      " file; nothing was changed");
    // As after the import dialog: the current profile shows again, with what came in; then it
    // is kept as Apply keeps it, so that a script's import outlives the run.
    Device().SelectProfile(Device().currentProfile);
    Apply();
    return true;
  }, true);
}

void DeviceObject::ResetProfile(int index) {
  if (!CheckPluggedProfile(index)) return;
  RunChange([&] {
    // The reset button resets the profile the selector shows.
    Device().SelectProfile(index);
    Device().ResetProfile();
    return true;
  }, true);
}

}  // namespace zentak_dbus
