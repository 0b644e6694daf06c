// The mouse pages, every sensitivity sub-page and the colour window in English and German on the
// shipped skins: each caption must fit its control, in both languages. With ZENTAK_SCREENSHOT_DIR
// naming a folder (run under Xvfb), each is also saved there as a PNG file for a person to look
// at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "common/utf16.h"
#include "platform/qt_pump.h"
#include "profile/colour_window.h"
#include "skin/qt/qt_text_renderer.h"
#include "tests/device/mouse/mouse_page_fixture.h"
#include "tests/support/required_part.h"
#include "ui/language/language_table.h"
#include "tests/support/qt_application.h"

namespace {

namespace names = skin_names::mouse;

class MousePagesLook : public mouse_test::MousePagesTest {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("mouse_pages_look");
  }
  void UseLanguage(const std::string& code) {
    std::vector<std::string> problems;
    auto table = language::LoadTableFile(
        std::filesystem::path(ZENTAK_SOURCE_DATA_DIR) / "lang" / (code + ".json"),
        language::BuiltinEnglish(), problems);
    ASSERT_TRUE(table) << code;
    entries = *table;
    device::SetLanguageLookup([this](int i) {
      return i >= 0 && i < int(entries.size()) ? entries[std::size_t(i)] : std::u16string();
    });
  }
  void Save(skin::TSkin& skin, const std::string& name) {
    if (outDir.empty()) return;
    const skin::Bitmap& c = skin.Composite();
    QImage(c.Data(), c.Width(), c.Height(), c.Stride(), QImage::Format_BGR888)
        .save(QString::fromStdString((outDir / (name + ".png")).string()));
  }
  // Every caption of the skin fits inside its control's text area: the skin marks each caption
  // it had to cut or end in "...".
  void ExpectCaptionsFit(const skin::TSkin& skin, const std::string& page) {
    for (const auto& b : skin.Buttons())
      EXPECT_FALSE(b->visible && b->captionCut)
          << page << ": " << b->name << " \"" << utf16::ToUtf8(b->caption) << "\"";
  }

  language::Entries entries;
  skin::QtTextRenderer renderer;
  std::filesystem::path outDir = [] {
    const char* dir = std::getenv("ZENTAK_SCREENSHOT_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
  }();
};

TEST_F(MousePagesLook, EveryPageInEnglishAndGerman) {
  if (mouse_test::ShippedSkins().empty()) SKIP_OR_FAIL_UNDER_CI("the build has no skin set");
  pageWindow.renderer = &renderer;
  for (const std::string code : {"en", "de"}) {
    UseLanguage(code);
    BuildPages();
    struct Shot {
      skin::TSkin* skin;
      const char* name;
    } shots[] = {
        {&ButtonSkin(), "button"},
        {&SensitivityPageSkin(), "sensitivity"},
        {&LightingSkin(), "lighting"},
        {&SubPage(mouse::SensitivityPage::kDpiTab), "sensitivity-dpi"},
        {&SubPage(mouse::SensitivityPage::kReportRateTab), "sensitivity-report-rate"},
        {&SubPage(mouse::SensitivityPage::kDoubleClickTab), "sensitivity-double-click"},
        {&SubPage(mouse::SensitivityPage::kPointerTab), "sensitivity-pointer"},
        {&SubPage(mouse::SensitivityPage::kScrollTab), "sensitivity-scroll"},
    };
    for (const Shot& shot : shots) {
      ExpectCaptionsFit(*shot.skin, code + " " + shot.name);
      Save(*shot.skin, "mouse-" + std::string(shot.name) + "-" + code);
    }
    device->ReleasePageSkins();
  }
}

TEST_F(MousePagesLook, ColourWindowInEnglishAndGerman) {
  if (mouse_test::ShippedSkins().empty()) SKIP_OR_FAIL_UNDER_CI("the build has no skin set");
  platform::QtPump qtPump;
  profile::ColourWindow window(nullptr, qtPump, skinDir);
  for (const std::string code : {"en", "de"}) {
    UseLanguage(code);
    device::ColourRecord record = device::CustomColourRecord(0x3080FF, 0);
    window.SetShownHandler([&] {
      ExpectCaptionsFit(*window.Skin(), code + " colour window");
      if (!outDir.empty())
        window.Window()->grab().save(
            QString::fromStdString((outDir / ("colour-window-" + code + ".png")).string()));
      window.Close(false);
    });
    EXPECT_EQ(window.Run(nullptr, profile::kColourSkin, temp / "colours.txt", record), 2);
  }
}

}  // namespace
