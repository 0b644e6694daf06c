#pragma once
// Requests between two starts of the program. A later start sends one 12-byte message to the
// running instance: the message number, a code and the program's private instance tag, each a
// little-endian 32-bit word. The receiver acts only on the exact combinations below; everything
// else is ignored.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace app {

inline constexpr std::uint32_t kCloseMessage = 0x0400 + 111;  // exit, or exit and delete
inline constexpr std::uint32_t kShowMessage = 0x0400 + 113;   // show the main window
inline constexpr std::uint32_t kInstanceTag = 0x5A4B7E2Du;
inline constexpr std::uint16_t kCloseCode = 0x4C31;
inline constexpr std::uint16_t kCloseDeleteCode = 0x4CD7;

inline constexpr std::size_t kInstanceMessageSize = 12;
using InstanceMessage = std::array<std::uint8_t, kInstanceMessageSize>;

enum class InstanceRequest { Close, CloseAndDelete, Show };

InstanceMessage EncodeInstanceMessage(std::uint32_t message, std::uint32_t code,
                                      std::uint32_t tag = kInstanceTag);
InstanceMessage EncodeInstanceRequest(InstanceRequest request);
// The request a message carries; nothing for a wrong length, tag, message number or code.
std::optional<InstanceRequest> DecodeInstanceMessage(std::span<const std::uint8_t> bytes);

}  // namespace app
