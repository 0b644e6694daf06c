/*
 * Hands a new mouse built from the options to the bus, which keeps it, then plugs it in.
 */
#include "sim/mouse/plug_emulated_mouse.h"

#include <memory>

namespace sim {

EmulatedMouse& PlugEmulatedMouse(SimHidBus& bus, EmulatedMouseOptions options) {
  EmulatedMouse& mouse = bus.Adopt(std::make_unique<EmulatedMouse>(bus, std::move(options)));
  mouse.Plug();
  return mouse;
}

}  // namespace sim
