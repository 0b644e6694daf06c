#pragma once
// The content the emulated update server offers under "Simulate" and to `zentak-update
// --simulate`: release notes, a signed installer that installs nothing, and newer firmware for
// the emulated mouse and the emulated light controller.
#include <array>
#include <cstdint>
#include <string>

#include "sim/mouse_bootloader/firmware_file.h"
#include "sim/update_server/update_signing.h"
#include "sim/update_server/update_site.h"

namespace sim {

// The emulated mouse's firmware as the site offers it, and the version "Simulate" plugs the
// mouse in with, so that the offer is newer.
inline constexpr std::uint16_t kOfferedMouseFirmware = 0x0099;
inline constexpr std::uint16_t kSimulatedMouseFirmware = 0x0098;
inline constexpr std::uint16_t kOfferedLightFirmware = 0x0101;

// The installer version the emulated server offers: one step above the program's own.
inline std::array<int, 4> NextVersion(std::array<int, 4> own) {
  ++own[2];
  own[3] = 0;
  return own;
}

// The firmware kinds the emulated devices' signed manifests name.
inline constexpr char kMouseFirmwareKind[] = "firmware Zentak2in1-GamingMouse-ZT50KQR";
inline constexpr char kLightFirmwareKind[] = "firmware Olvane-LightCtrl-ZT50WLB";

// Puts `name` with `body` into `folder` and beside it its manifest signed with `seed`.
void PutSigned(UpdateSite& site, const std::string& folder, const std::string& name,
               const std::string& body, const std::string& version, const std::string& kind,
               const SigningSeed& seed);
// A firmware file with its manifest, the version written as its name carries it.
void PutSignedFirmware(UpdateSite& site, const std::string& folder, const FirmwareFile& file,
                       std::uint16_t version, const std::string& kind, const SigningSeed& seed);

// A light-controller firmware file: code in its flash part only, named by its class's pattern.
FirmwareFile LightControllerFirmwareFile(std::uint16_t version);

// An installer that only says what it would do; the site signs it with its own key.
std::string EmulatedInstallerScript();

// Fills the update folder: "VersionList.txt", `installerName` and the two firmware files, each
// with its manifest signed by the emulated server's key. The beta folder holds the same
// firmware.
void FillDemoSite(UpdateSite& site, const std::string& installerName);

}  // namespace sim
