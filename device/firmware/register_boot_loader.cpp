/*
 * Reprograms the controller purely through register accesses: Run calls EnterProgramming, Erase,
 * Write, Verify and Restart in that order and stops at the first failure with its status text.
 * Each mode change is one byte written to the mode register by WriteMode. After a failed erase,
 * write or verification, Run still tries a restart before returning. Each phase sets its own
 * progress range, and the pump processes messages between chunks.
 */
#include "device/firmware/register_boot_loader.h"

#include <algorithm>
#include <array>

#include "common/bytes.h"

namespace device::firmware {

bool RegisterBootLoader::ImageFits(const FirmwareImage& image) {
  return ImageWithin(image, kFlashStart, kFlashEnd);
}

bool RegisterBootLoader::WriteMode(RegisterPort& port, std::uint8_t value) {
  return port.WriteRegister(kModeRegister, {&value, 1});
}

bool RegisterBootLoader::EnterProgramming(RegisterPort& port) {
  // At most kAttempts tries, ended early once the pump is terminating; every retry waits 100 ms
  // first.
  for (int attempt = 0; attempt < kAttempts && !pump_.Terminating(); ++attempt) {
    if (attempt > 0) pump_.Sleep(kAttemptGapMs);
    if (!WriteMode(port, kEntryFirst)) continue;
    pump_.Sleep(kEntryReadBackDelayMs);
    std::uint8_t mode = 0;
    // A failed read, or a controller that did not keep the first byte, starts a new attempt
    // instead of getting the second byte.
    if (!port.ReadRegister(kModeRegister, {&mode, 1}) || mode != kEntryFirst) continue;
    if (WriteMode(port, kEntrySecond)) return true;
  }
  return false;
}

bool RegisterBootLoader::Erase(RegisterPort& port, FirmwareProgress& progress) {
  if (!WriteMode(port, kEraseMode)) return false;
  // No completion is read back: ten 200 ms pauses (2 s) each add 819 to progress, 8190 in all,
  // before program mode is set.
  for (int step = 0; step < kEraseSteps; ++step) {
    pump_.Sleep(kEraseStepMs);
    progress.Step(kEraseProgressStep);
  }
  return WriteMode(port, kProgramMode);
}

bool RegisterBootLoader::Write(RegisterPort& port, const FirmwareImage& image,
                               FirmwareProgress& progress) {
  // Up to the chunk of the last byte that is not erased, its address rounded up to a multiple
  // of the chunk size.
  std::uint32_t last = kFlashStart;
  bool any = false;
  // Counts down from 0xDFFF to 0xC000. Example: a last data byte at 0xC123 rounds up to 0xC128, so
  // chunks 0xC000 through 0xC128 go out. The cap at 0xDFFF stops the loop from writing a chunk at
  // 0xE000.
  for (std::uint32_t a = kFlashEnd; a-- > kFlashStart;) {
    if (image[a] != 0xFF) {
      last = std::min<std::uint32_t>((a + kChunkSize - 1) / kChunkSize * kChunkSize, kFlashEnd - 1);
      any = true;
      break;
    }
  }
  // Starts at 0xC000 - 0xA000 = 0x2000, near where the erase steps left it, and climbs toward the
  // 0x4000 maximum.
  progress.Set(int(kFlashStart - kWriteProgressBase));
  // An image with no data in the part is done after the erase.
  if (!any) return true;
  for (std::uint32_t chunk = kFlashStart; chunk <= last; chunk += kChunkSize) {
    // No address is sent: the chunks go through the one data window strictly in address order.
    if (!port.WriteRegister(kDataWindow, {image.data() + chunk, kChunkSize})) return false;
    if (chunk != kFlashStart && (chunk - kFlashStart) % kProgressInterval == 0)
      progress.Set(int(chunk - kWriteProgressBase));
    pump_.ProcessMessages();
  }
  return true;
}

bool RegisterBootLoader::Verify(RegisterPort& port, const FirmwareImage& image,
                                FirmwareProgress& progress) {
  // The whole part is read back in order, including the erased tail, which must match the image's
  // 0xFF bytes.
  progress.Range(int(kFlashEnd - kFlashStart));
  if (!WriteMode(port, kReadMode)) return false;
  std::array<std::uint8_t, kChunkSize> chunk;
  for (std::uint32_t a = kFlashStart; a < kFlashEnd; a += kChunkSize) {
    if (!port.ReadRegister(kDataWindow, chunk)) return false;
    if (!std::equal(chunk.begin(), chunk.end(), image.begin() + a)) return false;
    // Shows the bytes verified so far every 512: after the chunk at 0xC1F8 it shows 0x200.
    if ((a + kChunkSize - kFlashStart) % kProgressInterval == 0)
      progress.Set(int(a + kChunkSize - kFlashStart));
    pump_.ProcessMessages();
  }
  return true;
}

bool RegisterBootLoader::Restart(RegisterPort& port) {
  for (int attempt = 0; attempt < kAttempts && !pump_.Terminating(); ++attempt) {
    if (attempt > 0) pump_.Sleep(kAttemptGapMs);
    if (!WriteMode(port, kRestartFirst) || !WriteMode(port, kRestartSecond)) continue;
    pump_.Sleep(kRestartDelayMs);
    std::uint8_t ident[2] = {};
    // Success needs the identification register, read as 16 bits, to equal the value the port
    // expects when the firmware runs.
    if (port.ReadRegister(kIdentificationRegister, ident) &&
        bytes::GetU16(ident) == port.Identification())
      return true;
  }
  return false;
}

int RegisterBootLoader::Run(RegisterPort& port, const FirmwareImage& image,
                            FirmwareProgress& progress) {
  progress.Status(language_entry::kDeviceInitial);
  progress.Range(int(kFlashEnd - kFlashStart));
  if (!EnterProgramming(port)) {
    progress.Status(language_entry::kDeviceInitialFailed);
    return progress.LastStatus();
  }

  progress.Status(language_entry::kDataWriting);
  progress.Range(kWriteProgressMaximum);
  if (!Erase(port, progress) || !Write(port, image, progress)) {
    progress.Status(language_entry::kDataWriteFailed);
    // The restart result is ignored; the failure status stays the one returned.
    Restart(port);
    return progress.LastStatus();
  }

  progress.Status(language_entry::kDataVerification);
  if (!Verify(port, image, progress)) {
    progress.Status(language_entry::kDataValidationFailed);
    Restart(port);
    return progress.LastStatus();
  }

  progress.Status(language_entry::kDeviceReboot);
  if (Restart(port)) {
    progress.Status(language_entry::kFirmwareUpdateSuccessful);
  } else {
    progress.Status(language_entry::kDeviceRestartFailed);
    // The two restart bytes are sent once more, unchecked.
    WriteMode(port, kRestartFirst);
    WriteMode(port, kRestartSecond);
  }
  return progress.LastStatus();
}

}  // namespace device::firmware
