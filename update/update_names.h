#pragma once
// The fixed names, limits and timings of the online update: where the server keeps its files,
// how installers are named, and how much a download may bring.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/clock.h"

namespace update {

// The server folder; the beta folder lies inside it.
inline constexpr char kFolderPath[] = "/download1707/Olvane99999/7in1/";
inline constexpr char kBetaFolder[] = "Beta/";
inline constexpr char kReleaseNotesFile[] = "VersionList.txt";
// The signed manifest of a file (installer or firmware) lies beside it under its name plus this.
inline constexpr char kSignatureSuffix[] = ".sig";

inline constexpr char kInstallerPattern[] = "Zentak Game device integration %d.%d.%d.%d Setup.run";
inline constexpr char kDemoInstallerPattern[] =
    "Zentak Game device integration DEMO %d.%d.%d.%d Setup.run";

// Failed checks after start-up are retried this often at this interval.
inline constexpr platform::Tick kRetryIntervalMs = 10000;
inline constexpr int kRetryCount = 3;
// Download progress counts in units of this many bytes.
inline constexpr std::uint64_t kProgressUnit = 10240;

// The most a transfer may bring; a larger answer is refused as failed.
inline constexpr std::int64_t kListingLimit = 4 << 20;
inline constexpr std::int64_t kNotesLimit = 1 << 20;
inline constexpr std::int64_t kFirmwareLimit = 1 << 20;
inline constexpr std::int64_t kSignatureLimit = 4096;
inline constexpr std::int64_t kInstallerLimit = std::int64_t(512) << 20;

// Every transfer must end within two minutes plus the time its largest allowed answer takes at
// 64 KiB/s: a server that trickles bytes cannot keep a transfer (or the window) busy forever.
inline constexpr std::int64_t TransferDeadlineMs(std::int64_t limit) {
  return 120000 + limit / 64;  // 64 KiB/s is 64 bytes per millisecond, near enough
}

// Release-note language codes by language index; any other index reads "EN".
inline constexpr std::array<std::string_view, 7> kNoteLanguageCodes = {
    "EN", "FR", "ZH-CN", "ZH-TW", "KO", "JPN", "GERMAN"};
inline std::string_view NoteLanguageCode(int index) {
  return index >= 0 && index < int(kNoteLanguageCodes.size()) ? kNoteLanguageCodes[index] : "EN";
}

}  // namespace update
