/*
 * Compares the fields of an already verified manifest with the file it must describe; the first
 * mismatch becomes the refusal text and an empty text accepts.
 */
#include "update/manifest_checks.h"

#include <cstdio>

#include "device/firmware/file_name_scan.h"

namespace update {
namespace {

// "1.2.0.0": exactly four numbers, nothing else, so that one version has one spelling.
std::optional<InstallerVersion> StrictVersion(std::string_view text) {
  const InstallerVersion version = ParseVersionText(text);
  if (VersionString(version) != text) return std::nullopt;
  return version;
}

}  // namespace

std::string InstallerRefusal(const Manifest& manifest, std::string_view fileName,
                             const InstallerVersion& ownVersion) {
  if (manifest.file != fileName) return "the signature is for \"" + manifest.file + "\"";
  if (manifest.kind != kInstallerKind) return "the signature is for " + manifest.kind;
  const std::optional<InstallerVersion> version = StrictVersion(manifest.version);
  if (!version) return "the signed version \"" + manifest.version + "\" is no version";
  // A signed version equal to the running one is refused as well.
  if (!IsNewer(*version, ownVersion))
    return "the signed version " + manifest.version + " is not above this program's " +
           VersionString(ownVersion);
  return {};
}

std::string FirmwareRefusal(const Manifest& manifest, std::string_view fileName,
                            const device::TClassDevice& device) {
  if (manifest.file != fileName) return "the signature is for \"" + manifest.file + "\"";
  const std::string kind = FirmwareKind(device.FirmwareFileMask());
  // The kind comes from the device's firmware file mask, so firmware signed for another class
  // fails here.
  if (manifest.kind != kind) return "the signature is for " + manifest.kind + ", not " + kind;
  const device::firmware::FileNameScan scan =
      device::firmware::ScanFileName(device.FirmwareFilePattern(), fileName);
  if (scan.Assigned() == 0) return "the name carries no version";
  char version[16];
  // The signed version is the first scanned number as at least four upper-case hex digits: a
  // scanned 0x12 must be signed as "0012".
  std::snprintf(version, sizeof version, "%04lX", scan.values[0]);
  if (manifest.version != version)
    return "the signed version " + manifest.version + " is not the name's " + version;
  return {};
}

}  // namespace update
