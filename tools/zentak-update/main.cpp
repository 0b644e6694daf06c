// zentak-update: the update's command-line side.
//   zentak-update check [--server [https://]HOST[:PORT]] [--ca FILE] [--beta] [--simulate]
//     One update check as the program makes it, for server administrators and tests. The server
//     comes from "UpdateServer" of "main_config.ini" unless --server names one; --simulate
//     checks the emulated update server instead; --ca trusts the PEM
//     certificates of FILE besides the system's ("UpdateCaFile"). Exit 0 when the check
//     succeeded.
//   zentak-update verify [--key HEX] FILE
//     Checks FILE against its signed manifest FILE.sig with the key built into this program (or
//     HEX): the release step runs it on every new installer.
//   zentak-update install INSTALLER MANIFEST
//     The privileged helper that pkexec runs: copies the installer into a private folder of its
//     own, verifies the copy with the key built into this program (never a setting), and runs it
//     over the installation this executable belongs to.
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/device_classes.h"
#include "driver_link/driver_link.h"
#include "common/paths.h"
#include "device/firmware/firmware_updater.h"
#include "platform/http/qt_http_client.h"
#include "platform/qt_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/update_server/demo_site.h"
#include "sim/update_server/update_server.h"
#include "sim/update_server/update_signing.h"
#include "tools/zentak-update/check_report.h"
#include "common/atomic_file.h"
#include "update/online_update.h"
#include "update/privileged_install.h"
#include "update/signed_manifest.h"
#include "update/staging_folder.h"
#include "update/update_settings.h"

namespace {

constexpr platform::Tick kCheckLimitMs = 60000;

int Usage() {
  std::cerr << "usage: zentak-update check [--server [https://]HOST[:PORT]] [--ca FILE] [--beta]"
               " [--simulate]\n"
               "       zentak-update verify [--key HEX] FILE\n"
               "       zentak-update install INSTALLER MANIFEST\n";
  return 2;
}

update::PublicKey BuiltInKey() { return *update::ParsePublicKey(update::kDefaultPublicKeyHex); }

int Verify(const update::PublicKey& key, const std::filesystem::path& file) {
  std::string text;
  if (!ReadWholeFile(file.string() + update::kSignatureSuffix, text, update::kSignatureLimit)) {
    std::cerr << "verify failed: no manifest " << file.string() << update::kSignatureSuffix
              << "\n";
    return 1;
  }
  const std::optional<update::Manifest> manifest = update::ReadSignedManifest(text, key);
  if (!manifest) {
    std::cerr << "verify failed: the manifest is not signed by the key "
              << update::HexText(key.data(), key.size()) << "\n";
    return 1;
  }
  if (manifest->file != file.filename().string()) {
    std::cerr << "verify failed: the manifest is for \"" << manifest->file << "\"\n";
    return 1;
  }
  if (!update::FileMatchesManifest(file, *manifest)) {
    std::cerr << "verify failed: the file's size or SHA-256 differs from its manifest\n";
    return 1;
  }
  std::cout << "Verified: " << manifest->file << " (" << manifest->kind << ", version "
            << manifest->version << ", " << manifest->size << " bytes)\n";
  return 0;
}

int Install(const std::filesystem::path& installer, const std::filesystem::path& manifest) {
  update::PrivilegedInstall request;
  request.installer = installer;
  request.manifest = manifest;
  request.prefix = update::HelperPrefix(std::filesystem::read_symlink("/proc/self/exe"));
  // As root the private folder is root's own below /tmp; as the user, the user's cache folder.
  const std::optional<std::filesystem::path> staging =
      ::geteuid() == 0 ? std::optional<std::filesystem::path>("/tmp") : update::StagingRoot();
  if (!staging) {
    std::cerr << "install failed: no private folder\n";
    return 1;
  }
  request.stagingRoot = *staging;
  request.key = BuiltInKey();
  request.ownVersion = update::OwnVersion();
  std::string error;
  const int result = update::RunPrivilegedInstall(request, error);
  if (result != 0) {
    std::cerr << "install failed: " << error << "\n";
    return 1;
  }
  return 0;
}

// The device classes, made in a throw-away data folder so that the check writes nothing of the
// user's.
struct DeviceClasses {
  std::filesystem::path folder;
  std::vector<std::unique_ptr<device::TClassDevice>> objects;
  ~DeviceClasses() {
    objects.clear();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  std::vector<device::TClassDevice*> List() const {
    std::vector<device::TClassDevice*> list;
    for (const auto& object : objects) list.push_back(object.get());
    return list;
  }
};

int Check(bool beta, bool simulate, const std::string& serverArgument,
          const std::string& caArgument) {
  platform::QtPump pump;
  platform::QtHttpClient http;
  update::UpdateSettings settings = update::LoadUpdateSettings(beta, false);
  if (!caArgument.empty()) settings.caFile = caArgument;
  if (!settings.caFile.empty() && !http.AddCaFile(settings.caFile)) {
    std::cerr << "check failed: no PEM certificate in \"" << settings.caFile << "\"\n";
    return 1;
  }

  sim::UpdateSite site;
  sim::UpdateServer server(site);
  if (simulate) {
    if (!server.Start()) {
      std::cerr << "check failed: the emulated update server cannot listen\n";
      return 1;
    }
    sim::FillDemoSite(site, update::InstallerName(false, sim::NextVersion(settings.ownVersion)));
    settings.server = server.HostName();
    settings.publicKey = update::ParsePublicKey(sim::PublicKeyHex(sim::EmulatedServerSeed()));
  }
  if (!serverArgument.empty()) {
    if (!update::IsValidServer(serverArgument)) {
      std::cerr << "check failed: \"" << serverArgument
                << "\" is no server (a host name with an optional :port, for HTTPS after "
                   "https://)\n";
      return 1;
    }
    settings.server = serverArgument;
  }
  if (settings.server.empty()) {
    std::cerr << "check failed: no update server is configured (UpdateServer in section "
                 "Setting of main_config.ini, or --server)\n";
    return 1;
  }

  DeviceClasses classes;
  std::string folder = (std::filesystem::temp_directory_path() / "zentak-check-XXXXXX").string();
  if (mkdtemp(folder.data())) {
    classes.folder = folder;
    paths::SetRoots(paths::ResourceRoot(), classes.folder);
  }
  sim::SimHidBus bus(pump);
  device::NullMainWindowPort window;
  driver_link::DriverLink link(pump);
  for (const device::DeviceFactory& factory : app::SupportedDeviceClasses(&link))
    classes.objects.push_back(factory({bus, pump, window}));

  device::firmware::FirmwareUpdater firmware(bus, pump, window);
  update::OnlineUpdate update(pump, http, window, firmware, [] {
    return std::vector<device::TClassDevice*>{};  // nothing attached: nothing is offered
  }, settings);
  if (!update.CheckForUpdates()) {
    std::cerr << "check failed: the check did not start\n";
    return 1;
  }
  pump.WaitFor([&] { return !update.ListingBusy() && !update.NotesBusy(); }, kCheckLimitMs);
  if (update.ListingBusy() || update.NotesBusy()) {
    std::cerr << "check failed: no answer within " << kCheckLimitMs / 1000 << " s\n";
    return 1;
  }
  if (update.Failed()) {
    std::cerr << "check failed: " << update.LastError() << "\n";
    return 1;
  }
  updatetool::PrintCheck(update, classes.List(), std::cout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The helper modes run before anything reads the environment's settings or starts Qt.
  if (argc == 4 && std::strcmp(argv[1], "install") == 0) return Install(argv[2], argv[3]);
  if (argc >= 3 && std::strcmp(argv[1], "verify") == 0) {
    if (argc == 3) return Verify(BuiltInKey(), argv[2]);
    if (argc == 5 && std::strcmp(argv[2], "--key") == 0) {
      const std::optional<update::PublicKey> key = update::ParsePublicKey(argv[3]);
      return key ? Verify(*key, argv[4]) : Usage();
    }
    return Usage();
  }
  QCoreApplication app(argc, argv);
  paths::InitFromEnvironment();
  if (argc < 2 || std::strcmp(argv[1], "check") != 0) return Usage();
  bool beta = false;
  bool simulate = false;
  std::string server;
  std::string ca;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--beta") == 0)
      beta = true;
    else if (std::strcmp(argv[i], "--simulate") == 0)
      simulate = true;
    else if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc)
      server = argv[++i];
    else if (std::strcmp(argv[i], "--ca") == 0 && i + 1 < argc)
      ca = argv[++i];
    else
      return Usage();
  }
  return Check(beta, simulate, server, ca);
}
