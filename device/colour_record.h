#pragma once
// The 55-byte colour record that a device page, the colour window and the device's lighting
// preview pass between them: which colour is chosen (one of the standard colours or a custom
// one), whether the ninth user colour stands for the page's special choice, and a lighting target
// that only the calling page and its device interpret.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/bytes.h"

namespace device {

constexpr int kStandardColourCount = 29;

struct ColourRecord {
  static constexpr std::uint8_t kStandardMode = 0;
  static constexpr std::uint8_t kCustomMode = 1;

  std::uint8_t mode;
  bytes::Le<std::uint32_t> customColour;  // 0x00BBGGRR
  std::uint8_t standardIndex;             // 0-28
  std::uint8_t specialSlot;               // 1: "UserDef9" is the page's special choice
  std::uint8_t specialChosen;             // 1: the special choice is selected
  bytes::Le<std::uint32_t> target;        // the page's; passed to the device unchanged
  // Effect settings of pop-ups that edit more than a colour; every caller passes zeros, and they
  // travel through unchanged.
  std::uint8_t effectSettings[43];

  // The colour it stands for: the custom colour, or the chosen standard colour.
  std::uint32_t Colour() const;
};

static_assert(sizeof(ColourRecord) == 55);
static_assert(offsetof(ColourRecord, customColour) == 1);
static_assert(offsetof(ColourRecord, standardIndex) == 5);
static_assert(offsetof(ColourRecord, specialSlot) == 6);
static_assert(offsetof(ColourRecord, specialChosen) == 7);
static_assert(offsetof(ColourRecord, target) == 8);
static_assert(offsetof(ColourRecord, effectSettings) == 12);
static_assert(std::is_trivially_copyable_v<ColourRecord>);

// A zeroed record in custom mode on `colour`, for `target`.
ColourRecord CustomColourRecord(std::uint32_t colour, std::uint32_t target);

// Standard colour i (0-28, 0x00BBGGRR), in the order of the colour window's grid; black outside.
std::uint32_t StandardColour(int index);

}  // namespace device
