#pragma once
// Factory defaults of a mouse profile and the fields derived from the others before every save
// and every write to the mouse.
#include "device/mouse/mouse_profile.h"

namespace mouse {

// The 59 default bytes of the settings block, checksum included.
MouseSettingsBlock DefaultSettingsBlock();

// Rebuilds `profile` as the factory profile with index `index` (0-4): name "PROFILE<index+1>",
// default settings, host settings and buttons, empty paths, fresh checksums.
void ResetProfile(MouseProfile& profile, int index);

// The five LED colours back to the factory red, with their colour entries in the host settings.
void ResetLedColours(MouseProfile& profile);

// Shift and smart-key masks from the button assignments, the settings block checksum, the eight
// button image blocks from the button records (bytes 508-509 of each kept), the profile checksum.
void RefreshDerived(MouseProfile& profile);

// Brightness as stored for a slider position 0-3 (position 3 is stored as 4), the slider position
// of a stored value, and the value sent to the mouse (a stored 3 is sent as 4).
std::uint8_t BrightnessForPosition(int position);
int BrightnessPosition(std::uint8_t stored);
std::uint8_t BrightnessToSend(std::uint8_t stored);

}  // namespace mouse
