/*
 * Skips unoffered settings and equal values, returning true only when an actual write succeeded.
 */
#include "platform/pointer/pointer_settings.h"

namespace platform {

bool ApplyIfDifferent(PointerSettings& settings, PointerSetting setting, int value) {
  std::optional<int> current = settings.Read(setting);
  if (!current || *current == value) return false;
  return settings.Write(setting, value);
}

}  // namespace platform
