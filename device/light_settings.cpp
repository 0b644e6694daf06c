/*
 * Keeps two process-wide copies of the lighting synchronisation record: a saved one mirrored in
 * the config file and a working one that edits change. Loading reads the file and validates it
 * into the saved copy, falling back to the defaults and rewriting the file, then copies saved into
 * working. Applying runs the other way: working becomes saved, is stored, and is pushed to every
 * device as permanent lighting, followed by tick reports. The file is the raw record bytes
 * followed by a 16-bit sum seeded with kLightSyncChecksumStart.
 */
#include "device/light_settings.h"

#include <cstring>
#include <string>

#include "common/atomic_file.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "device/device_manager.h"

namespace device {
namespace {

LightSyncRecord g_saved = DefaultLightSettings();
// Copying g_saved is well defined here because both globals are in this file and g_saved is
// defined first, so it is already initialised.
LightSyncRecord g_working = g_saved;

// The checksum follows the record directly, at byte 48; the static_assert keeps the 2-byte
// checksum and the 50-byte file size in step.
constexpr std::size_t kChecksumOffset = sizeof(LightSyncRecord);
static_assert(kChecksumOffset + 2 == kLightSyncFileSize);

// Only the first 48 bytes are summed, so the checksum field itself never feeds its own value; the
// same span works for a 50-byte encoded array and for decoded input.
std::uint16_t RecordChecksum(std::span<const std::uint8_t> recordBytes) {
  return bytes::Sum16(kLightSyncChecksumStart, recordBytes.first(sizeof(LightSyncRecord)));
}

}  // namespace

LightSyncRecord DefaultLightSettings() {
  LightSyncRecord record{};
  record.effect = kLightEffectBreathing;
  record.randomMode = 0;
  record.brightness = 3;
  record.speed = 1;
  record.kindMask = 0;
  record.color = 0x0000FF;
  record.swatches = {0x0000FF, 0x007FFF, 0x00FFFF, 0x00FF00, 0xFF0000,
                     0xFFFF00, 0xFF00FF, 0xFFFFFF, 0x000000};
  return record;
}

LightSyncFile EncodeLightSyncFile(const LightSyncRecord& record) {
  LightSyncFile file{};
  std::memcpy(file.data(), &record, sizeof record);
  // The checksum is computed after the memcpy, so it covers the record bytes just written.
  bytes::PutU16(file.data() + kChecksumOffset, RecordChecksum(file));
  return file;
}

std::optional<LightSyncRecord> DecodeLightSyncFile(std::span<const std::uint8_t> bytes) {
  // The size check comes first so that reading the checksum at byte 48 stays inside the span.
  if (bytes.size() != kLightSyncFileSize) return std::nullopt;
  if (bytes::GetU16(bytes.data() + kChecksumOffset) != RecordChecksum(bytes)) return std::nullopt;
  LightSyncRecord record;
  std::memcpy(&record, bytes.data(), sizeof record);
  return record;
}

LightSyncRecord& SavedLightSettings() { return g_saved; }
LightSyncRecord& WorkingLightSettings() { return g_working; }

void LoadLightSettings() {
  std::string content;
  std::optional<LightSyncRecord> record;
  // A failed read leaves `record` empty, which is handled the same way as a bad size or checksum.
  if (ReadWholeFile(paths::ConfigFile(kLightSyncFileName), content, kLightSyncFileSize))
    record = DecodeLightSyncFile(
        {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
  if (record) {
    g_saved = *record;
  } else {
    // Resetting and then saving puts a valid default file on disk for the next start; the result
    // of the save is not checked here.
    ResetLightSettings();
    SaveLightSettings();
  }
  // Any unapplied edits in the working copy are discarded.
  g_working = g_saved;
}

bool SaveLightSettings() {
  return WriteFileAtomic(paths::ConfigFile(kLightSyncFileName), EncodeLightSyncFile(g_saved));
}

void ResetLightSettings() { g_saved = DefaultLightSettings(); }

void SendLightSettings(const DeviceManager& devices, const LightSyncRecord* record, bool permanent,
                       int kind) {
  for (int i = 0; i < devices.DeviceCount(); ++i) {
    device::TClassDevice* device = devices.DeviceAt(i);
    if (!devices.IsDevicePresent(device, false) || !device->JoinsLightSync()) continue;
    const std::uint32_t kinds = std::uint32_t(device->LightSyncKindMask());
    // A negative kind selects every kind. A kind of 32 or more is skipped rather than shifted,
    // because shifting a 32-bit value that far is undefined. Example: kind 3 with kinds 0b1010 has
    // bit 3 set, so the device is handled.
    if (kind >= 0 && (kind >= 32 || !(kinds >> kind & 1))) continue;
    // Example: a kindMask of 0b10 and device kinds of 0b01 share no bit, so that device gets
    // (nullptr, false).
    if (!record || (kinds & record->kindMask))
      device->ApplyLightSync(record, permanent);
    else
      device->ApplyLightSync(nullptr, false);
  }
}

bool ApplyLightSettings(DeviceManager& devices) {
  // The saved copy is updated before it is stored and sent, so the file and the devices get the
  // same record; the devices get it even when storing fails.
  SavedLightSettings() = WorkingLightSettings();
  const bool saved = SaveLightSettings();
  SendLightSettings(devices, &SavedLightSettings(), true, -1);
  devices.SendTickReports(-1);
  return saved;
}

}  // namespace device
