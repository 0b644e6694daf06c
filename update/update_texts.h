#pragma once
// The language entries of the online update and its window, with the English text for a table
// that lacks one.
#include <string>

namespace update {

enum UpdateTextEntry : int {
  kOkText = 80,                      // "OK"
  kCancelText = 82,                  // "CANCEL"
  kBrowseText = 130,                 // "BROWSE"
  kPathLocalText = 131,              // "PATH(LOCAL)"
  kUpdateTitleText = 90,             // "UPDATE", the progress page's title in local mode
  kCloseText = 304,                  // "CLOSE"
  kOnlineUpdateText = 305,           // "Online update"
  kDataDownloadingText = 306,        // "Data download ..."
  kDataDownloadFailedText = 307,     // "Data download failed!"
  kDataDownloadTitleText = 308,      // "Data download"
  kUpdateButtonText = 309,           // "UPDATE"
  kDownloadButtonText = 310,         // "DOWNLOAD"
  kKeepOnlineHintText = 311,         // "Do not power off and plug in the device and keep it ..."
  kInstallQuestionText = 312,        // "Install the new AP, ... whether to continue?"
  kDataDownloadCompleteText = 313,   // "Data download is complete."
  kStartInstallerText = 314,         // "Start the installer…"
  kSetupStartsText = 315,            // "Setup starts up."
  kSetupFailedText = 316,            // "Setup failed to start!"
  kCheckUpdatesText = 317,           // "Check for online updates"
  kConnectingText = 318,             // "Internet connection ..."
  kConnectionFailedText = 319,       // "Internet connection failed!"
};

// The current table's text of `entry`; its English text when the table has none.
std::u16string UpdateText(int entry);

// "No update server is configured." in the language of `languageIndex` (English for an index
// outside the six tables): the tables have no entry for it.
std::u16string NoServerText(int languageIndex);
// What the installer's row says when this copy came from the Debian package, likewise.
std::u16string PackageManagedText(int languageIndex);

}  // namespace update
