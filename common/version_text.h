#pragma once
#include <cstdint>
#include <string>

// A 16-bit firmware version as two hexadecimal digit pairs with a point, the leading digit left
// out below 0x1000: 0x0099 reads "0.99", 0x1234 reads "12.34".
std::string VersionText(std::uint16_t version);
