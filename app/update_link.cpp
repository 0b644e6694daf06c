#include "app/update_link.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "common/paths.h"
#include "sim/update_server/demo_site.h"
#include "sim/update_server/update_signing.h"
#include "update/staging_folder.h"
#include "update/installer_launch.h"
#include "update/installer_version.h"

namespace app {
namespace {

std::vector<device::TClassDevice*> DeviceList(const device::DeviceManager& devices) {
  std::vector<device::TClassDevice*> list;
  for (int i = 0; i < devices.DeviceCount(); ++i) list.push_back(devices.DeviceAt(i));
  return list;
}

// The settings of this run without a server: the device pass of the late start-up must not
// check before the server is read.
update::UpdateSettings SettingsWithoutServer(const CommandLine& words) {
  update::UpdateSettings settings = update::LoadUpdateSettings(words.beta, words.demo);
  settings.server.clear();
  return settings;
}

}  // namespace

UpdateLink::UpdateLink(ui::TForm1& window, Application& program,
                       const language::LanguageTables& languages, platform::Pump& pump)
    : words_(program.Words()),
      pump_(pump),
      update_(pump, http_, window, program.Firmware(),
              [&devices = program.Devices()] { return DeviceList(devices); },
              SettingsWithoutServer(words_)),
      form_(&window, pump, update_, window, program.Firmware(), paths::SkinsDir(),
            {.devices = [&devices = program.Devices()] { return DeviceList(devices); },
             .currentDevice = [&devices = program.Devices()] { return devices.CurrentDevice(); },
             .chooseFolder =
                 [this] {
                   const QString folder = QFileDialog::getExistingDirectory(
                       &form_, QString(), QDir::homePath(), QFileDialog::ShowDirsOnly);
                   return std::filesystem::path(folder.toStdString());
                 },
             .openFolder =
                 [](const std::filesystem::path& folder) {
                   QDesktopServices::openUrl(
                       QUrl::fromLocalFile(QString::fromStdString(folder.string())));
                 }}),
      port_(form_, update_, window) {
  // A private HTTPS server's own CA, trusted besides the system's.
  http_.SetCaFile(update_.Settings().caFile);
  // Installer folders of a run that was killed while it installed.
  if (const auto staging = update::StagingRootPath()) update::RemoveStaleStaging(*staging);
  update_.SetUpdateCountSink([&window](int count) { window.SetUpdateCount(count); });
  update_.SetLanguageIndex([&languages] { return languages.Current().code; });
}

UpdateLink::~UpdateLink() = default;

void UpdateLink::StartCheck() {
  if (words_.simulate) {
    // ZENTAK_SIMULATE_UPDATES=off leaves the emulated server out, so that a hidden "Simulate"
    // stays hidden: its offers would bring the window up on their own.
    const char* updates = std::getenv("ZENTAK_SIMULATE_UPDATES");
    if (updates && std::string_view(updates) == "off") return;
    StartEmulatedServer();
  } else {
    const update::UpdateSettings settings = update::LoadUpdateSettings(words_.beta, words_.demo);
    update_.SetServer(settings.server, settings.publicKey);
  }
  update_.CheckForUpdates();  // refused without a server
}

// The demo site offers an installer one version above this program, signed with the emulated
// server's key, and firmware 0.99 for the emulated mouse, which "Simulate" plugs in at 0.98.
void UpdateLink::StartEmulatedServer() {
  const NetworkModule* network = LoadNetworkModule();
  if (!network) return;
  site_ = std::make_unique<sim::UpdateSite>();
  server_ = network->newUpdateServer(*site_);
  if (!server_->Start()) {
    std::fprintf(stderr, "The emulated update server cannot listen\n");
    return;
  }
  sim::FillDemoSite(*site_, update::InstallerName(words_.demo,
                                                  sim::NextVersion(update_.Settings().ownVersion)));
  update_.SetServer(server_->HostName(),
                    update::ParsePublicKey(sim::PublicKeyHex(sim::EmulatedServerSeed())));
  // The emulated installer installs nothing, so it never asks for the administrator: the
  // privileged helper's command becomes the installer's own (the helper trusts only the release
  // key, which the emulated server does not have).
  update_.SetLauncher([this](std::vector<std::string> command) {
    if (command.size() == 5 && command.front() == "pkexec")
      command = update::InstallerArguments(command[3], update_.Settings().installPrefix);
    return update::InstallerLaunch(pump_).Run(command);
  });
}

}  // namespace app
