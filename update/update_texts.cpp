/*
 * Supplies the update window's texts. UpdateText takes the current language table's entry and
 * falls back to a built-in English wording when the table gives an empty string. NoServerText and
 * PackageManagedText carry their own translations, chosen by language index, because no table
 * holds them.
 */
#include "update/update_texts.h"

#include "device/language_text.h"

namespace update {
namespace {

// Entries not listed here yield an empty string, so UpdateText can then return empty text.
const char16_t* EnglishText(int entry) {
  switch (entry) {
    case language_entry::kOk: return u"OK";
    case language_entry::kCancel: return u"CANCEL";
    case language_entry::kBrowse: return u"BROWSE";
    case language_entry::kPathLocal: return u"PATH(LOCAL)";
    case language_entry::kUpdateTitle: return u"UPDATE";
    case language_entry::kClose: return u"CLOSE";
    case language_entry::kOnlineUpdate: return u"Online update";
    case language_entry::kDataDownloading: return u"Data download ...";
    case language_entry::kDataDownloadFailed: return u"Data download failed!";
    case language_entry::kDataDownloadTitle: return u"Data download";
    case language_entry::kUpdateButton: return u"UPDATE";
    case language_entry::kDownloadButton: return u"DOWNLOAD";
    case language_entry::kKeepOnlineHint:
      return u"Do not power off and plug in the device and keep it online!";
    case language_entry::kInstallQuestion:
      return u"Install the new AP, the old AP will be overwritten and reply to the initial "
             u"settings, whether to continue?";
    case language_entry::kDataDownloadComplete: return u"Data download is complete.";
    case language_entry::kStartInstaller: return u"Start the installer\u2026";
    case language_entry::kSetupStarts: return u"Setup starts up.";
    case language_entry::kSetupFailed: return u"Setup failed to start!";
    case language_entry::kCheckUpdates: return u"Check for online updates";
    case language_entry::kConnecting: return u"Internet connection ...";
    case language_entry::kConnectionFailed: return u"Internet connection failed!";
    default: return u"";
  }
}

}  // namespace

std::u16string NoServerText(int languageIndex) {
  // Indexes 1 to 6 follow the same order as kNoteLanguageCodes: French, simplified and traditional
  // Chinese, Korean, Japanese, German. Any other index gives English.
  switch (languageIndex) {
    case 1: return u"Aucun serveur de mise à jour n'est configuré.";
    case 2: return u"未配置更新服务器。";
    case 3: return u"未設定更新伺服器。";
    case 4: return u"업데이트 서버가 설정되지 않았습니다.";
    case 5: return u"アップデートサーバーが設定されていません。";
    case 6: return u"Es ist kein Update-Server eingerichtet.";
    default: return u"No update server is configured.";
  }
}

std::u16string PackageManagedText(int languageIndex) {
  switch (languageIndex) {
    case 1: return u"Installé depuis le paquet Debian : mettez-le à jour avec apt.";
    case 2: return u"从 Debian 软件包安装：请用 apt 更新。";
    case 3: return u"從 Debian 套件安裝：請用 apt 更新。";
    case 4: return u"Debian 패키지로 설치됨: apt로 업데이트하십시오.";
    case 5: return u"Debian パッケージからインストール済み：apt で更新してください。";
    case 6: return u"Aus dem Debian-Paket installiert: Bitte mit apt aktualisieren.";
    default: return u"Installed from the Debian package: update it with apt.";
  }
}

std::u16string UpdateText(int entry) {
  std::u16string text = device::LanguageText(entry);
  // An empty table text counts as missing, not as a deliberate blank.
  if (text.empty()) text = EnglishText(entry);
  return text;
}

}  // namespace update
