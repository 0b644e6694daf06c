// The message box as a person sees it: on a private X server, in each of the six languages with
// the interface font the language chooses, saved as screenshots (tests/screenshots/) to look at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "common/utf16.h"
#include "platform/qt_pump.h"
#include "tests/support/private_x_server.h"
#include "tests/support/wait_until.h"
#include "tests/ui/language/language_support.h"
#include "tests/ui/message_box/message_box_support.h"
#include "ui/language/language_choice.h"
#include "ui/language/language_tables.h"

namespace ui {
namespace {

// Language entries of the question shown.
constexpr int kTextAreYouSure = 153;
constexpr int kTextSettingsLost = 154;

// Pixels of the red title and of the white messages on a picture of the box.
struct Inks {
  int red = 0, white = 0;
};
Inks InksOf(const QImage& shot) {
  Inks inks;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++inks.red;
      if (c.red() > 230 && c.green() > 230 && c.blue() > 230) ++inks.white;
    }
  return inks;
}
bool TitleAndMessagesShow(const QImage& shot) {
  const Inks inks = InksOf(shot);
  return inks.red > 30 && inks.white > 100;
}

class MessageBoxLookTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new PrivateXServer;
    server_->MakeCurrent();
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    test::EnsureApplication("message_box_look_tests");
  }
  // The application closes its X connection before the server goes, which would otherwise keep
  // the test's output open.
  static void TearDownTestSuite() {
    delete QCoreApplication::instance();
    delete server_;
    server_ = nullptr;
  }
  static PrivateXServer* server_;
};
PrivateXServer* MessageBoxLookTest::server_ = nullptr;

TEST_F(MessageBoxLookTest, EachLanguageShowsItsQuestionInItsFont) {
  ASSERT_FALSE(server_->Display().empty()) << "Xvfb did not start";
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  ASSERT_TRUE(std::filesystem::exists(test::ShippedSkins() / "skin_message.ini"));
  const QString outDir = QCoreApplication::applicationDirPath() + "/screenshots";
  QDir().mkpath(outDir);

  language::QtFontDatabase fonts;
  language::LanguageTables tables(language::test::ShippedTables(), fonts,
                                  test::ShippedSkins().parent_path() / "font");
  tables.SetSystemLanguageId(0x0409);
  tables.InstallAsLanguageText();
  platform::QtPump pump;
  MessageBoxWindow box(pump);

  const std::pair<int, const char*> languages[] = {
      {language::kLanguageEnglish, "en"},          {language::kLanguageFrench, "fr"},
      {language::kLanguageChineseSimplified, "zh-CN"}, {language::kLanguageChineseTraditional, "zh-TW"},
      {language::kLanguageJapanese, "ja"},         {language::kLanguageGerman, "de"}};
  for (const auto& [code, name] : languages) {
    tables.ChooseLanguageTable(code);
    const std::optional<language::InterfaceFont> font = tables.ApplyLanguageFont(false);
    ASSERT_TRUE(font);
    // The shipped fonts are installed by setup: every table finds its preferred one.
    EXPECT_EQ(font->family, utf16::ToUtf8(tables.LanguageText(language_entry::kPreferredFont)))
        << name;
    box.SetInterfaceFont(font->family, font->charset);

    QImage shot;
    bool stuck = false;
    test::WhileShowing(pump, box, [&](MessageBoxWindow& shown) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
      // The X server draws what was sent: look until the title and the messages are there.
      shot = LookUntil([&] {
        return shown.screen()->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height())
            .toImage();
      }, TitleAndMessagesShow);
      shown.close();
    }, &stuck);
    box.ShowMessage(test::ShippedSkins(), "skin_message.ini", u"", tables.LanguageText(kTextAreYouSure),
                    tables.LanguageText(kTextSettingsLost));
    EXPECT_FALSE(stuck) << name;
    ASSERT_FALSE(shot.isNull()) << name;
    const QString file = outDir + "/message_box_" + name + ".png";
    EXPECT_TRUE(shot.save(file)) << file.toStdString();

    // The red title and the white messages are on the picture.
    const Inks inks = InksOf(shot);
    EXPECT_GT(inks.red, 30) << name;
    EXPECT_GT(inks.white, 100) << name;
  }
}

}  // namespace
}  // namespace ui
