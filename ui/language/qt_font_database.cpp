#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include "ui/language/font_database.h"

namespace language {

bool QtFontDatabase::HasFamily(const std::string& family) const {
  return QFontDatabase::families().contains(QString::fromStdString(family), Qt::CaseSensitive);
}

// Qt tells every widget about the change (QEvent::ApplicationFontChange), as the desktop's
// font-change broadcast would.
int QtFontDatabase::AddFontFile(const std::filesystem::path& file) {
  return QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
}

void QtFontDatabase::RemoveFontFile(int handle) { QFontDatabase::removeApplicationFont(handle); }

}  // namespace language
