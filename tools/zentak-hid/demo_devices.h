#pragma once
// Interfaces for "zentak-hid list --simulate": the emulated mouse, and a consumer-control
// interface shaped like the headset's, on the emulated bus.
#include <memory>

#include "sim/hid/sim_hid_bus.h"

namespace hidtool {

void PlugDemoDevices(sim::SimHidBus& bus);

}  // namespace hidtool
