#pragma once
// Key names and key identification through Qt: the names Qt gives keys, and the scan code and
// flags of a Qt key event.
#include <optional>

#include "macro/evdev_scan_codes.h"
#include "macro/key_identity.h"

class QKeyEvent;

namespace macro {

// Qt's name for the key at a scan code (the US-layout key Qt knows for that place). Left and right
// modifier keys share one Qt name, so they get none and keep the table's "L-"/"R-" names.
class QtKeyNamer : public KeyNamer {
 public:
  std::u16string SystemName(std::uint16_t scanCode, bool extended) const override;
};

// Scan code and flags of a key press or release (key_flags::kRelease for a release). Uses the
// native scan code; when the platform gives none (0, as for synthetic events), the scan code is
// derived from the event's Qt key.
std::optional<ScanInput> ScanInputFromKeyEvent(const QKeyEvent& event);

}  // namespace macro
