#pragma once
// The gaming mouse's HID protocol as the host speaks it: the vendor interface, the report IDs,
// the command codes, the memory map and the layout of the answers (data bytes after report ID 4).
#include <cstddef>
#include <cstdint>

namespace mouse::protocol {

// Interface.
constexpr std::uint16_t kUsagePage = 0xFF32;
constexpr std::uint16_t kUsage = 0xFF32;
constexpr std::uint16_t kReportLength = 64;  // input and output, report ID included

// Reports.
constexpr std::uint8_t kCommandReportId = 4;
constexpr std::size_t kAnswerSize = 63;  // data bytes after the report ID
constexpr std::uint8_t kLiveSettingsReportId = 0x20;
constexpr std::uint8_t kTickReportId = 0x3F;
// Bytes 57-58 of the live settings report while the program runs; zero when it closes.
constexpr std::uint8_t kLiveMarker = 0x32;

// Commands.
enum Command : std::uint8_t {
  kRequestStatus = 1,
  kBeginWrite = 2,
  kReadMemory = 3,
  kWriteButtons = 4,
  kWriteSettings = 5,
  kPrepareButtonBlock = 6,
  kEndWrite = 7,
};
// An answer carrying memory like a read answer, destined for the general memory mirror.
constexpr std::uint8_t kMemoryAnswer = 0x82;
// Data room of one command or answer on 64-byte reports.
constexpr std::size_t kMaxPiece = 59;

// Memory map.
constexpr std::uint16_t kSettingsAddress = 0xBE00;
constexpr std::size_t kSettingsSize = 59;
constexpr std::uint16_t kButtonAddress = 0xC000;
constexpr std::size_t kButtonSize = 4096;
constexpr std::size_t kButtonBlockSize = 512;

// Answer layout: code, address (low byte first), length, data.
constexpr std::size_t kAnswerAddress = 1;
constexpr std::size_t kAnswerLength = 3;
constexpr std::size_t kAnswerData = 4;

// Status answer layout.
constexpr std::size_t kStatusReportRate = 1;
constexpr std::size_t kStatusDpiLevel = 2;
constexpr std::size_t kStatusLightingValid = 16;
constexpr std::size_t kStatusLighting = 17;
constexpr std::size_t kStatusSensor = 18;
constexpr std::size_t kStatusDpiValues = 19;  // nine 16-bit values
constexpr std::size_t kDpiValueCount = 9;

}  // namespace mouse::protocol
