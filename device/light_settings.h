#pragma once
// The lighting synchronisation settings of the whole run: the saved copy (what
// "config/lightSyncData.bin" holds) and the working copy (what the lighting page edits and
// previews). The file is the 48-byte record followed by a 16-bit checksum, 50 bytes in all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "device/light_sync_record.h"

namespace device {

class DeviceManager;

inline constexpr char kLightSyncFileName[] = "lightSyncData.bin";
inline constexpr std::size_t kLightSyncFileSize = 50;
inline constexpr std::uint16_t kLightSyncChecksumStart = 0x5678;

using LightSyncFile = std::array<std::uint8_t, kLightSyncFileSize>;

// Breathing, full brightness, middle speed, red, no kinds; the swatches red, orange, yellow,
// green, blue, cyan, magenta, white and black.
LightSyncRecord DefaultLightSettings();
LightSyncFile EncodeLightSyncFile(const LightSyncRecord& record);
// The record of a file's bytes; nothing unless exactly 50 bytes with a matching checksum.
std::optional<LightSyncRecord> DecodeLightSyncFile(std::span<const std::uint8_t> bytes);

LightSyncRecord& SavedLightSettings();
LightSyncRecord& WorkingLightSettings();

// Reads the file into the saved copy (a missing or damaged file is replaced by the defaults),
// then working copy := saved copy.
void LoadLightSettings();
// Writes the saved copy with a fresh checksum, atomically, creating "config/" when missing.
bool SaveLightSettings();
// Saved copy := defaults.
void ResetLightSettings();

// Hands `record` to every present device that joins light synchronisation, or only to the devices
// of kind `kind` (-1: every kind). A device whose kinds the record's mask leaves out, and every
// device when there is no record, ends its preview and shows its own lighting again. `permanent`
// makes the lighting the device's own; otherwise it is a preview.
void SendLightSettings(const DeviceManager& devices, const LightSyncRecord* record, bool permanent,
                       int kind);

// The lighting page's Apply: the working copy becomes the saved copy and is stored, every device
// takes it as its own lighting, and the tick reports follow. False when it could not be stored.
bool ApplyLightSettings(DeviceManager& devices);

}  // namespace device
