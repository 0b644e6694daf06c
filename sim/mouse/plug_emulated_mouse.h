#pragma once
// An emulated gaming mouse, kept by the bus and plugged in.
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse/emulated_mouse.h"

namespace sim {

EmulatedMouse& PlugEmulatedMouse(SimHidBus& bus, EmulatedMouseOptions options = {});

}  // namespace sim
