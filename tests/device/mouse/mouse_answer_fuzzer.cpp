// Feeds arbitrary input reports to the mouse class as if the mouse had sent them: answers with any
// code, address, length and data, status answers with any values, and reports of other sizes.
// Afterwards the class takes over what its mirrors hold when that is sound.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "common/paths.h"
#include "device/mouse/vyk_mouse_device.h"
#include "platform/pointer/memory_pointer_settings.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"

namespace {

struct Rig {
  Rig() {
    char folder[] = "/tmp/zentak-mouse-fuzz-XXXXXX";
    root = mkdtemp(folder);
    paths::SetRoots(root, root);
    mouse::TClassDeviceVykMouse::Services services;
    services.pointer = std::make_shared<platform::MemoryPointerSettings>();
    services.adoptMacro = [](macro::FunctionRecord&) {};
    device = std::make_unique<mouse::TClassDeviceVykMouse>(
        device::DeviceEnvironment{bus, pump, window}, std::move(services));
  }
  ~Rig() {
    device.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root;
  platform::SimPump pump;
  sim::SimHidBus bus{pump};
  device::NullMainWindowPort window;
  std::unique_ptr<mouse::TClassDeviceVykMouse> device;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Rig rig;
  // Each report: one byte of size (mostly 63), then that many data bytes.
  while (size > 1) {
    const std::size_t n = data[0] % 4 == 0 ? data[0] / 4 : mouse::protocol::kAnswerSize;
    ++data;
    --size;
    std::uint8_t report[256] = {};
    std::memcpy(report, data, n < size ? n : size);
    rig.device->AcceptInputReport(mouse::protocol::kCommandReportId, report, n);
    data += n < size ? n : size;
    size -= n < size ? n : size;
  }
  rig.device->AdoptDeviceProfile();
  return 0;
}
