/*
 * Builds what the emulated update server offers: a light-controller firmware file, an installer
 * script that only echoes its arguments, and the site content itself. FillDemoSite assembles the
 * release notes, then stores every file through PutSigned or PutSignedFirmware. These put each
 * body beside a ".sig" manifest signed with the one seed from EmulatedServerSeed.
 */
#include "sim/update_server/demo_site.h"

#include <cstdio>

#include "common/version_text.h"
#include "sim/update_server/update_signing.h"
#include "update/installer_version.h"
#include "update/update_names.h"

namespace sim {

FirmwareFile LightControllerFirmwareFile(std::uint16_t version) {
  device::firmware::FirmwareImage image;
  image.fill(0xFF);
  // Drawn like the mouse image but seeded from the version, so each version gets other code bytes.
  // Only 0xC000..0xC0FF is filled and no version is written into the image, so the version shows
  // only in the name.
  std::uint32_t state = version * 2654435761u + 7;
  for (std::uint32_t a = 0xC000; a < 0xC100; ++a) {
    state = state * 1664525u + 1013904223u;
    image[a] = std::uint8_t(state >> 24);
  }
  char name[96];
  std::snprintf(name, sizeof name, "Olvane-LightCtrl-ZT50WLB-SIM001-X.01-%04X-%04X.hex",
                unsigned(version), unsigned(device::firmware::ImageChecksum(image)));
  // The 256 bytes give eight 32-byte data records plus the end-of-file record.
  return {name, IntelHexText(image, 0xC000, 0xC100)};
}

std::string EmulatedInstallerScript() {
  return "#!/bin/sh\n"
         "# Installer of the emulated update server: it installs nothing.\n"
         "echo \"Emulated installer: would install with: $*\"\n"
         "exit 0\n";
}

void PutSigned(UpdateSite& site, const std::string& folder, const std::string& name,
               const std::string& body, const std::string& version, const std::string& kind,
               const SigningSeed& seed) {
  site.Put(folder, name, body);
  site.Put(folder, name + ".sig", SignedManifest(seed, name, body, version, kind));
}

void PutSignedFirmware(UpdateSite& site, const std::string& folder, const FirmwareFile& file,
                       std::uint16_t version, const std::string& kind, const SigningSeed& seed) {
  char text[8];
  // Four uppercase hexadecimal digits, as in the file name: 0x0099 gives "0099".
  std::snprintf(text, sizeof text, "%04X", unsigned(version));
  PutSigned(site, folder, file.name, file.text, text, kind, seed);
}

void FillDemoSite(UpdateSite& site, const std::string& installerName) {
  const FirmwareFile mouse = MouseFirmwareFile(kOfferedMouseFirmware);
  const FirmwareFile light = LightControllerFirmwareFile(kOfferedLightFirmware);
  const std::string installer = EmulatedInstallerScript();
  // Each file's section starts with its name in brackets, followed by <EN> and <GERMAN> blocks;
  // the light controller's section has English text only.
  const std::string notes =
      "[" + installerName + "]\r\n"
      "<EN>\r\n"
      "A new version of the program.\r\n"
      "\r\n"
      "This is the emulated update server: the installer installs nothing.\r\n"
      "<GERMAN>\r\n"
      "Eine neue Version des Programms.\r\n"
      "\r\n"
      "Dies ist der emulierte Update-Server: das Installationsprogramm installiert nichts.\r\n"
      "[" + mouse.name + "]\r\n"
      "<EN>\r\n"
      "Gaming mouse firmware " + VersionText(kOfferedMouseFirmware) + ": smoother tracking.\r\n"
      "<GERMAN>\r\n"
      "Firmware der Gaming-Maus " + VersionText(kOfferedMouseFirmware) + ": ruhigere Abtastung.\r\n"
      "[" + light.name + "]\r\n"
      "<EN>\r\n"
      "Light controller firmware " + VersionText(kOfferedLightFirmware) + ".\r\n";
  site.Put(UpdateSite::kFolder, "VersionList.txt", notes);
  const SigningSeed seed = EmulatedServerSeed();
  auto version = update::ReadInstallerVersion(update::kInstallerPattern, installerName);
  // If the name matches neither installer pattern, a default InstallerVersion is signed.
  if (!version) version = update::ReadInstallerVersion(update::kDemoInstallerPattern, installerName);
  PutSigned(site, UpdateSite::kFolder, installerName, installer,
            update::VersionString(version.value_or(update::InstallerVersion{})), "installer", seed);
  PutSignedFirmware(site, UpdateSite::kFolder, mouse, kOfferedMouseFirmware, kMouseFirmwareKind,
                    seed);
  PutSignedFirmware(site, UpdateSite::kFolder, light, kOfferedLightFirmware, kLightFirmwareKind,
                    seed);
  // Only the mouse firmware goes into the beta folder.
  site.PutFolder(UpdateSite::kFolder, "Beta");
  PutSignedFirmware(site, UpdateSite::kBetaFolder, mouse, kOfferedMouseFirmware,
                    kMouseFirmwareKind, seed);
}

}  // namespace sim
