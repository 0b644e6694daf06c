/*
 * Prints the result of a finished update check. It prints the server address, then either the
 * newer installer with its note and whether its signature file is listed, or a line saying none is
 * newer. Each remaining listed file is then printed as firmware of the device class that claims
 * it, or as "Other". The loop skips the release notes file, installers matching the current
 * pattern and signature files. All data is read from the OnlineUpdate and from the device classes'
 * own limits.
 */
#include "tools/zentak-update/check_report.h"

#include "common/ascii_text.h"
#include "common/utf16.h"
#include "common/version_text.h"
#include "update/firmware_offer.h"
#include "update/installer_version.h"
#include "update/update_names.h"

namespace updatetool {
namespace {

// A note indented under its file, one line per line.
void PrintNote(const std::u16string& note, std::ostream& out) {
  if (note.empty()) return;
  std::string text = utf16::ToUtf8(note);
  // The note is split at each '\n' and each line is indented by four spaces. "a\nb" prints "    a"
  // and "    b". A trailing newline adds one empty indented line.
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    // On the last line `end` is npos, so the length is huge and substr takes the rest of the text.
    out << "    " << text.substr(start, end - start) << "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// A linear scan of the listing with an exact, case-sensitive name match.
bool Listed(const update::OnlineUpdate& update, const std::string& name) {
  for (const update::ListingEntry& entry : update.ListedFiles())
    if (entry.name == name) return true;
  return false;
}

}  // namespace

void PrintCheck(const update::OnlineUpdate& update,
                const std::vector<device::TClassDevice*>& classes, std::ostream& out) {
  const update::UpdateSettings& settings = update.Settings();
  out << "Checked " << update.ExpectedAddress("") << "\n";
  if (update.NewerInstallerAvailable()) {
    out << "Installer: " << update.NewestInstaller() << " (version "
        << update::VersionString(update.NewestVersion()) << ", this program is "
        << update::VersionString(settings.ownVersion) << ")\n";
    PrintNote(update.InstallerNote(), out);
    const std::string signature = update.NewestInstaller() + update::kSignatureSuffix;
    out << "Signature: "
        << (Listed(update, signature) ? signature : "missing: the program will not start it")
        << "\n";
  } else {
    out << "Installer: none newer than " << update::VersionString(settings.ownVersion) << "\n";
  }
  // Only installers of the running kind, demo or not, are skipped here. Installers of the other
  // kind fall through to the firmware claim and usually print as "Other".
  const char* pattern = settings.demo ? update::kDemoInstallerPattern : update::kInstallerPattern;
  for (const update::ListingEntry& entry : update.ListedFiles()) {
    // The release notes name is matched ignoring case.
    if (ascii::EqualsIgnoringCase(entry.name, update::kReleaseNotesFile) ||
        update::ReadInstallerVersion(pattern, entry.name))
      continue;
    // A file's signed manifest is told with its file.
    if (entry.name.ends_with(update::kSignatureSuffix)) continue;
    const update::FirmwareClaim claim = update::ClaimFirmware(classes, entry.name, false);
    if (!claim.device) {
      out << "Other: " << entry.name << " (no device class claims it)\n";
      continue;
    }
    const device::TClassDevice& device = *claim.device;
    out << "Firmware: " << entry.name << ": " << device.FirmwareFileDescription()
        << ", version " << VersionText(std::uint16_t(claim.version));
    // A version outside the class's range is still listed, marked as one the program never offers.
    if (claim.version < device.MinFirmwareVersion() || claim.version > device.MaxFirmwareVersion())
      out << " (outside " << VersionText(device.MinFirmwareVersion()) << " - "
          << VersionText(device.MaxFirmwareVersion()) << ", never offered)";
    out << "\n";
    PrintNote(update.ReleaseNoteFor(entry.name), out);
    // Each firmware file's signature is the file name plus kSignatureSuffix, looked up in the same
    // listing.
    out << "Signature: "
        << (Listed(update, entry.name + update::kSignatureSuffix)
                ? entry.name + update::kSignatureSuffix
                : std::string("missing: the program will not flash it"))
        << "\n";
  }
}

}  // namespace updatetool
