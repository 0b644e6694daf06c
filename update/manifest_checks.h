#pragma once
// What a verified manifest must say before its file may be run or flashed. Each check returns
// why the file is refused, or an empty text when it is accepted.
#include <string>
#include <string_view>

#include "device/class_device.h"
#include "update/installer_version.h"
#include "update/signed_manifest.h"

namespace update {

// An installer: named `fileName`, of kind installer, with a signed version above `ownVersion`.
std::string InstallerRefusal(const Manifest& manifest, std::string_view fileName,
                             const InstallerVersion& ownVersion);

// Firmware of `device`: named `fileName`, of the device's firmware kind, its signed version the
// one the name carries.
std::string FirmwareRefusal(const Manifest& manifest, std::string_view fileName,
                            const device::TClassDevice& device);

}  // namespace update
