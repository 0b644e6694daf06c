#include "update/update_texts.h"

#include "device/language_text.h"

namespace update {
namespace {

const char16_t* EnglishText(int entry) {
  switch (entry) {
    case kOkText: return u"OK";
    case kCancelText: return u"CANCEL";
    case kBrowseText: return u"BROWSE";
    case kPathLocalText: return u"PATH(LOCAL)";
    case kUpdateTitleText: return u"UPDATE";
    case kCloseText: return u"CLOSE";
    case kOnlineUpdateText: return u"Online update";
    case kDataDownloadingText: return u"Data download ...";
    case kDataDownloadFailedText: return u"Data download failed!";
    case kDataDownloadTitleText: return u"Data download";
    case kUpdateButtonText: return u"UPDATE";
    case kDownloadButtonText: return u"DOWNLOAD";
    case kKeepOnlineHintText: return u"Do not power off and plug in the device and keep it online!";
    case kInstallQuestionText:
      return u"Install the new AP, the old AP will be overwritten and reply to the initial "
             u"settings, whether to continue?";
    case kDataDownloadCompleteText: return u"Data download is complete.";
    case kStartInstallerText: return u"Start the installer\u2026";
    case kSetupStartsText: return u"Setup starts up.";
    case kSetupFailedText: return u"Setup failed to start!";
    case kCheckUpdatesText: return u"Check for online updates";
    case kConnectingText: return u"Internet connection ...";
    case kConnectionFailedText: return u"Internet connection failed!";
    default: return u"";
  }
}

}  // namespace

std::u16string NoServerText(int languageIndex) {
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
  if (text.empty()) text = EnglishText(entry);
  return text;
}

}  // namespace update
