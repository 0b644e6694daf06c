#pragma once
#include <cstdint>

namespace platform {

// Milliseconds on a 32-bit tick counter that wraps; take differences with Elapsed.
using Tick = std::uint32_t;

inline Tick Elapsed(Tick from, Tick now) { return Tick(now - from); }

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Tick Now() const = 0;
};

}  // namespace platform
