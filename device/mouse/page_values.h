#pragma once
// How the controls of the mouse pages map onto the profile's values and back: slider positions,
// report-rate codes and the smart-key delay typed as text. A stored value outside what a control
// can show is shown at the nearest end.
#include <cstdint>
#include <string_view>

namespace mouse {

// Double-click slider 0-10: 200 ms at 0, 70 ms a step, 900 ms at 10.
int DoubleClickTimeForPosition(int position);
int DoubleClickPosition(int milliseconds);

// Pointer-speed slider -5..5 over the desktop's speeds 1-20: two speeds a step around 10.
int PointerSpeedForPosition(int position);
int PointerSpeedPosition(int speed);

// DPI level slider 0-9 shows step index + 1; position 0 also means step 0.
int DpiStepForPosition(int position);
int DpiSliderPosition(int step);

// A report-rate code the pages know (8, 4, 2 or 1); anything else is 1000 Hz.
std::uint8_t KnownReportRate(std::uint8_t code);

// The smart-key delay typed into its edit: 1-255, where no number or a value below 1 is 1.
std::uint8_t SmartKeyDelayFromText(std::u16string_view text);

}  // namespace mouse
