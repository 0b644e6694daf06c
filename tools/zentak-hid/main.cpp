// zentak-hid: the HID interfaces of this machine as the program sees them.
//   zentak-hid list [--simulate]      every interface with IDs, usage, report lengths and IDs
//   zentak-hid configured             exit 0 when a configured device is plugged in, else 1
//   zentak-hid udev-rules [VVVV:PPPP ...]  the udev rules for the configured devices (and more)
#include <QCoreApplication>
#include <cstring>
#include <iostream>

#include "common/paths.h"
#include "platform/hid/linux_hid_controller.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "tools/zentak-hid/configured_devices.h"
#include "tools/zentak-hid/demo_devices.h"
#include "tools/zentak-hid/hid_listing.h"
#include "tools/zentak-hid/udev_rules.h"

namespace {

int Usage() {
  std::cerr << "usage: zentak-hid list [--simulate]\n"
               "       zentak-hid configured\n"
               "       zentak-hid udev-rules [VVVV:PPPP ...]\n";
  return 2;
}

int List(bool simulate) {
  if (simulate) {
    platform::SimPump pump;
    sim::SimHidBus bus(pump);
    hidtool::PlugDemoDevices(bus);
    hidtool::PrintListing(bus, "the emulated bus", std::cout);
    return 0;
  }
  platform::SimPump pump;  // nothing waits: the listing is taken at once
  platform::hid::LinuxHidController controller(pump);
  hidtool::PrintListing(controller, "this machine", std::cout);
  return 0;
}

int Configured() {
  const auto devices = hidtool::ReadConfiguredDevices();
  if (devices.empty()) {
    std::cout << "no device is configured (no VID and PID in the class configuration files)\n";
    return 1;
  }
  platform::SimPump pump;
  platform::hid::LinuxHidController controller(pump);
  platform::HidDevice* found = hidtool::FindConfigured(controller, devices);
  if (!found) {
    std::cout << "no configured device is plugged in\n";
    return 1;
  }
  std::cout << "plugged in: " << found->Path() << "\n";
  if (const auto problem = found->AccessProblem(); !problem.empty())
    std::cerr << "warning: " << problem << "\n";
  return 0;
}

int Rules(int argc, char** argv) {
  auto devices = hidtool::ReadConfiguredDevices();
  for (int i = 2; i < argc; ++i) {
    const auto extra = hidtool::ParseUsbId(argv[i]);
    if (!extra) {
      std::cerr << "zentak-hid: \"" << argv[i] << "\" is not VVVV:PPPP in hexadecimal\n";
      return 2;
    }
    devices.push_back(*extra);
  }
  if (devices.empty()) {
    std::cerr << "zentak-hid: no device is configured (no VID and PID in the class configuration "
                 "files)\n";
    return 1;
  }
  std::cout << hidtool::UdevRules(devices);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the hidraw backend watches its nodes with socket notifiers
  paths::InitFromEnvironment();
  if (argc < 2) return Usage();
  const char* command = argv[1];
  if (!std::strcmp(command, "list")) {
    if (argc == 2) return List(false);
    if (argc == 3 && !std::strcmp(argv[2], "--simulate")) return List(true);
    return Usage();
  }
  if (!std::strcmp(command, "configured") && argc == 2) return Configured();
  if (!std::strcmp(command, "udev-rules")) return Rules(argc, argv);
  return Usage();
}
