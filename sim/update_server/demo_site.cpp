#include "sim/update_server/demo_site.h"

#include <cstdio>

#include "common/version_text.h"
#include "sim/update_server/update_signing.h"

namespace sim {

FirmwareFile LightControllerFirmwareFile(std::uint16_t version) {
  device::firmware::FirmwareImage image;
  image.fill(0xFF);
  std::uint32_t state = version * 2654435761u + 7;
  for (std::uint32_t a = 0xC000; a < 0xC100; ++a) {
    state = state * 1664525u + 1013904223u;
    image[a] = std::uint8_t(state >> 24);
  }
  char name[96];
  std::snprintf(name, sizeof name, "Olvane-LightCtrl-ZT50WLB-SIM001-X.01-%04X-%04X.hex",
                unsigned(version), unsigned(device::firmware::ImageChecksum(image)));
  return {name, IntelHexText(image, 0xC000, 0xC100)};
}

std::string EmulatedInstallerScript() {
  return "#!/bin/sh\n"
         "# Installer of the emulated update server: it installs nothing.\n"
         "echo \"Emulated installer: would install with: $*\"\n"
         "exit 0\n";
}

void FillDemoSite(UpdateSite& site, const std::string& installerName) {
  const FirmwareFile mouse = MouseFirmwareFile(kOfferedMouseFirmware);
  const FirmwareFile light = LightControllerFirmwareFile(kOfferedLightFirmware);
  const std::string installer = EmulatedInstallerScript();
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
  site.Put(UpdateSite::kFolder, installerName, installer);
  site.Put(UpdateSite::kFolder, installerName + ".sig", Sign(EmulatedServerSeed(), installer));
  site.Put(UpdateSite::kFolder, mouse.name, mouse.text);
  site.Put(UpdateSite::kFolder, light.name, light.text);
  site.PutFolder(UpdateSite::kFolder, "Beta");
  site.Put(UpdateSite::kBetaFolder, mouse.name, mouse.text);
}

}  // namespace sim
