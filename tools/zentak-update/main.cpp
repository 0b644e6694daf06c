// zentak-update: one update check as the program makes it, for server administrators and tests.
//   zentak-update check [--server HOST[:PORT]] [--beta] [--simulate]
// The server comes from "UpdateServer" of "main_config.ini" unless --server names one;
// --simulate checks the emulated update server instead. Exit 0 when the check succeeded.
#include <stdlib.h>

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
#include "update/online_update.h"

namespace {

constexpr platform::Tick kCheckLimitMs = 60000;

int Usage() {
  std::cerr << "usage: zentak-update check [--server HOST[:PORT]] [--beta] [--simulate]\n";
  return 2;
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

int Check(bool beta, bool simulate, const std::string& serverArgument) {
  platform::QtPump pump;
  platform::QtHttpClient http;
  update::UpdateSettings settings = update::LoadUpdateSettings(beta, false);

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
                << "\" is no server (a host name with an optional :port, no scheme)\n";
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
  std::string folder = (std::filesystem::temp_directory_path() / "zentak-update-XXXXXX").string();
  if (mkdtemp(folder.data())) {
    classes.folder = folder;
    paths::SetRoots(paths::ResourceRoot(), classes.folder);
  }
  sim::SimHidBus bus(pump);
  device::NullMainWindowPort window;
  driver_link::DriverLink link(pump);
  for (const app::DeviceFactory& factory : app::SupportedDeviceClasses(&link))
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
  QCoreApplication app(argc, argv);
  paths::InitFromEnvironment();
  if (argc < 2 || std::strcmp(argv[1], "check") != 0) return Usage();
  bool beta = false;
  bool simulate = false;
  std::string server;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--beta") == 0)
      beta = true;
    else if (std::strcmp(argv[i], "--simulate") == 0)
      simulate = true;
    else if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc)
      server = argv[++i];
    else
      return Usage();
  }
  return Check(beta, simulate, server);
}
