/*
 * Tests the skin tool in two ways: by regenerating the shipped skin set into temporary folders,
 * and by inspecting the set the build already wrote under ZENTAK_BIN_DIR (or the current folder).
 * The fixture creates one QGuiApplication for the suite, because QImage loading and font metrics
 * need it. It also fixes `program_` and `set_`, which every test reads. The tests cover repeatable
 * output, bitmap format and masks, tray icons, the checker's report on a damaged copy, rendering
 * of state pictures, 2x twins and slider key colours. A last test checks that fixed-size captions
 * fit their text areas for each language table.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <map>
#include <set>
#include <vector>
#include <sstream>
#include <string>

#include "common/atomic_file.h"
#include "skin/expected_controls.h"
#include "skin/picture_scale.h"
#include "skin/skin_file.h"
#include "tests/support/temp_dir.h"
#include "tools/zentak-skin/skin_check.h"
#include "tools/zentak-skin/skin_generator.h"
#include "tools/zentak-skin/skin_render.h"
#include "tools/zentak-skin/style.h"

namespace skin_tool {
namespace {

namespace fs = std::filesystem;

// The shipped sources generated into `out`, with the ini files copied beside their pictures as
// the build does.
void GenerateShippedSet(const fs::path& out, const fs::path& programFolder) {
  GenerateRequest request;
  request.sources = ZENTAK_SKIN_SOURCES;
  request.skinFolder = out;
  request.programFolder = programFolder;
  std::string error;
  // An ASSERT in this void helper returns only from the helper, so the calling test keeps running;
  // its own checks, such as the empty-folder assertion, then report the failure.
  ASSERT_TRUE(LoadStyle(ZENTAK_SKIN_STYLE, request.style, error)) << error;
  ASSERT_TRUE(GenerateSkinSet(request, error)) << error;
  for (const auto& entry : fs::directory_iterator(request.sources))
    if (entry.path().extension() == ".ini") fs::copy_file(entry.path(), out / entry.path().filename());
}

// Maps each regular file's path, relative to `folder`, to its contents, read with a 64 MiB cap
// (64u << 20 = 67108864). Relative keys let two different folders be compared name by name.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes;
    ReadWholeFile(entry.path(), bytes, 64u << 20);
    files[fs::relative(entry.path(), folder).string()] = std::move(bytes);
  }
  return files;
}

// The shipped set as the build generated it ("skins" and the tray icons in the program folder).
class SkinToolTest : public ::testing::Test {
 protected:
  // The argc and argv are static because a Qt application object refers to them for its whole
  // life. The instance check avoids creating a second application when one already exists in the
  // process.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "skin_tool_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app_ = new QGuiApplication(argc, argv);
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    // Without ZENTAK_BIN_DIR the current folder stands in as the program folder, and the skin set
    // is expected in its "skins" subfolder.
    program_ = bin ? fs::path(bin) : fs::current_path();
    set_ = program_ / "skins";
  }
  static inline QGuiApplication* app_ = nullptr;
  static inline fs::path set_, program_;
};

TEST_F(SkinToolTest, GeneratingTwiceGivesTheSameBytes) {
  const TempDir temp;
  const fs::path once = temp / "once", again = temp / "again";
  // Each run gets its own program folder, so the tray icons of one run cannot satisfy or disturb
  // the other.
  for (const fs::path& folder : {once, again, temp / "program_once", temp / "program_again"})
    fs::create_directories(folder);
  GenerateShippedSet(once, temp / "program_once");
  GenerateShippedSet(again, temp / "program_again");
  const auto first = FolderBytes(once), second = FolderBytes(again);
  // Guards against a comparison that passes vacuously because nothing was generated.
  ASSERT_FALSE(first.empty());
  // Equal counts plus every file of the first run being found in the second means both runs wrote
  // the same set of names.
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [file, bytes] : first) {
    auto it = second.find(file);
    ASSERT_NE(it, second.end()) << file;
    // The bytes are compared with == inside EXPECT_TRUE, so a mismatch prints only the file name
    // and not both whole files.
    EXPECT_TRUE(it->second == bytes) << file << " differs between two runs";
  }
}

TEST_F(SkinToolTest, StatePicturesAre24BitAndTheSizeOfNormalAndMasksAreWhiteOutside) {
  for (const std::string& file : skin::SkinFiles()) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(set_ / file, text, 1u << 20)) << file;
    const skin::SkinIni ini = skin::ParseSkinIni(text);
    const QImage normal(QString::fromStdString((set_ / ini.normal).string()));
    ASSERT_FALSE(normal.isNull()) << file;
    for (const std::string* name : {&ini.normal, &ini.over, &ini.down, &ini.disable, &ini.hide, &ini.mask}) {
      if (name->empty()) continue;
      std::string bytes;
      ASSERT_TRUE(ReadWholeFile(set_ / *name, bytes, 64u << 20)) << *name;
      // In a BMP the file starts with "BM", and the bits-per-pixel field sits at byte offset 28
      // (14-byte file header plus 14 bytes into the info header). Requiring more than 30 bytes
      // makes that offset readable.
      ASSERT_GT(bytes.size(), 30u);
      EXPECT_EQ(bytes.substr(0, 2), "BM") << *name;
      EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24) << *name << " is not 24 bits";
      const QImage picture(QString::fromStdString((set_ / *name).string()));
      EXPECT_EQ(picture.size(), normal.size()) << *name;
    }
    // Only skins that name a mask go on to the two-colour check.
    if (ini.mask.empty()) continue;
    const QImage mask(QString::fromStdString((set_ / ini.mask).string()));
    // Every pixel is white (outside) or black (inside); the middle is inside.
    EXPECT_EQ(mask.pixel(mask.width() / 2, mask.height() / 2), qRgb(0, 0, 0)) << file;
    // The `break` leaves the row, and `twoColours` in the outer condition stops the scan at the
    // first pixel that is neither black nor white.
    bool twoColours = true;
    for (int y = 0; y < mask.height() && twoColours; ++y)
      for (int x = 0; x < mask.width(); ++x)
        if (mask.pixel(x, y) != qRgb(0, 0, 0) && mask.pixel(x, y) != qRgb(255, 255, 255)) {
          twoColours = false;
          break;
        }
    EXPECT_TRUE(twoColours) << file;
  }
  // The main window's corners lie outside its rounded outline.
  const QImage main(QString::fromStdString((set_ / "skin_main_mask.bmp").string()));
  // Top-left and bottom-right corners must be white, meaning outside the window shape.
  EXPECT_EQ(main.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(main.pixel(main.width() - 1, main.height() - 1), qRgb(255, 255, 255));
}

TEST_F(SkinToolTest, TrayIconsAreWritten) {
  for (const char* file : {"Icon.ico", "IconUnplug.ico", "icons/zentak-256.png", "icons/zentak-unplugged-16.png"}) {
    // A QImage is null when the file is missing or cannot be decoded, so this covers both cases.
    EXPECT_FALSE(QImage(QString::fromStdString((program_ / file).string())).isNull()) << file;
  }
}

TEST_F(SkinToolTest, CheckNamesAControlLineRemovedFromASkinFile) {
  const TempDir temp;
  const fs::path broken = temp / "broken";
  fs::create_directories(broken);
  for (const auto& entry : fs::directory_iterator(set_))
    if (entry.path().filename().string().rfind("skin_message", 0) == 0 || entry.is_directory())
      fs::copy(entry.path(), broken / entry.path().filename(), fs::copy_options::recursive);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(broken / "skin_message.ini", text, 1u << 20));
  const auto line = text.find("Caption Message1,");
  ASSERT_NE(line, std::string::npos);
  // When no newline precedes the line, rfind gives npos and npos + 1 wraps to 0, so a control on
  // the first line is removed from the start of the text.
  const auto start = text.rfind('\n', line) + 1;
  text.erase(start, text.find('\n', line) + 1 - start);
  // Written in binary mode so the remaining line endings stay exactly as they were read.
  std::ofstream(broken / "skin_message.ini", std::ios::binary) << text;

  std::ostringstream intact, damaged;
  CheckSkinSet(set_, intact);
  // The intact set must report neither, which shows the message below comes from the removal.
  EXPECT_EQ(intact.str().find("skin_message.ini: MISSING"), std::string::npos);
  EXPECT_EQ(intact.str().find("\"Caption Message1\""), std::string::npos);
  EXPECT_FALSE(CheckSkinSet(broken, damaged));
  EXPECT_NE(damaged.str().find("missing control \"Caption Message1\""), std::string::npos) << damaged.str();
  // The closing quote and newline make this match only the exact name, so removing "Caption
  // Message1" must not be reported as the shorter "Caption Message" going missing.
  EXPECT_EQ(damaged.str().find("missing control \"Caption Message\"\n"), std::string::npos);
}

TEST_F(SkinToolTest, RenderTakesEachControlFromTheStatePicture) {
  RenderRequest request;
  request.iniFile = set_ / "skin_message.ini";
  request.state = RenderState::kDown;
  auto down = RenderSkin(request);
  request.state = RenderState::kNormal;
  auto normal = RenderSkin(request);
  ASSERT_TRUE(down && normal);
  const QImage pressed(QString::fromStdString((set_ / "skin_message_down.bmp").string()));
  // Inside the OK button the render is the pressed picture; between controls it stays "Normal".
  std::string text;
  ReadWholeFile(request.iniFile, text, 1u << 20);
  int checked = 0;
  for (const auto& b : skin::ParseSkinIni(text).buttons) {
    if (b.name != "BUTTON_OK") continue;
    // The horizontal middle of the button, 4 pixels below its top edge, a point inside the
    // control.
    const QPoint centre(b.rect.left + b.rect.Width() / 2, b.rect.top + 4);
    EXPECT_EQ(down->pixel(centre), pressed.pixel(centre));
    // The pressed and normal pictures must differ at this point; otherwise the previous check
    // would pass even if the render ignored the state.
    EXPECT_NE(down->pixel(centre), normal->pixel(centre));
    ++checked;
  }
  // Exactly one BUTTON_OK must be found, so the loop cannot pass by checking nothing.
  EXPECT_EQ(checked, 1) << "the message box skin has no BUTTON_OK";
  request.iniFile = set_ / "skin_nothing.ini";
  EXPECT_FALSE(RenderSkin(request));
}

// The slider thumbs are drawn leaving out their key colour, which the runtime takes from the
// middle of one edge of each picture. Every thumb of the shipped set, copied as a slider draws
// it, must leave the style's key colour nowhere on the page.
// Every picture but the masks has a 2x twin for high-density screens, twice its size; the masks
// shape the window in skin pixels and have none.
TEST_F(SkinToolTest, EveryPictureButTheMasksHasATwiceSizeTwin) {
  // Full paths are stored so they compare equal to the paths from the directory listing below.
  std::set<fs::path> masks;
  for (const std::string& file : skin::SkinFiles()) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(set_ / file, text, 1u << 20)) << file;
    const skin::SkinIni ini = skin::ParseSkinIni(text);
    if (!ini.mask.empty()) masks.insert(set_ / ini.mask);
  }
  ASSERT_FALSE(masks.empty());
  int twins = 0;
  for (const fs::path& folder : {set_, set_ / "image"})
    for (const auto& entry : fs::directory_iterator(folder)) {
      const fs::path& file = entry.path();
      if (file.extension() != ".bmp" && file.extension() != ".jpg") continue;
      // DoubleSizeFile gives the name of the 2x twin for a picture file.
      const fs::path twin = skin::DoubleSizeFile(file);
      if (masks.count(file)) {
        EXPECT_FALSE(fs::exists(twin)) << twin;
        continue;
      }
      const QImage one(QString::fromStdString(file.string()));
      const QImage two(QString::fromStdString(twin.string()));
      ASSERT_FALSE(two.isNull()) << twin << " missing";
      EXPECT_EQ(two.size(), one.size() * 2) << twin;
      ++twins;
    }
  // The count shows that the loop actually reached the pictures and did not skip them all.
  EXPECT_GT(twins, 100);
  // The 2x thumbs keep the key colour on their edges, so the runtime leaves it out at 2x too.
  Style style;
  std::string error;
  ASSERT_TRUE(LoadStyle(ZENTAK_SKIN_STYLE, style, error)) << error;
  // Packs the style's key colour as 0x00BBGGRR, with red in the low byte; for example red 0x10,
  // green 0x20 and blue 0x30 give 0x302010.
  const skin::Colour key = skin::Colour(style.key.red() | style.key.green() << 8 | style.key.blue() << 16);
  for (int i = 0; i < skin::kArrowCount; ++i) {
    // Loaded at scale 2 with nearest-neighbour resampling, which copies edge pixels and does not
    // blend them, so the key colour read from the edge stays exact.
    auto thumb = skin::LoadPictureAt(set_ / skin::kArrowFiles[i], 2, skin::Resample::kNearest);
    ASSERT_TRUE(thumb) << skin::kArrowFiles[i];
    EXPECT_EQ(skin::ArrowKeyColour(*thumb, i), key) << skin::kArrowFiles[i];
  }
}

TEST_F(SkinToolTest, SliderThumbsLeaveNoKeyColourOnThePage) {
  Style style;
  std::string error;
  ASSERT_TRUE(LoadStyle(ZENTAK_SKIN_STYLE, style, error)) << error;
  const skin::Colour key = skin::Colour(style.key.red() | style.key.green() << 8 | style.key.blue() << 16);
  auto data = skin::LoadSkinData(set_, "skin_headset_audio.ini");
  ASSERT_TRUE(data);
  for (int i = 0; i < skin::kArrowCount; ++i) {
    ASSERT_TRUE(data->arrows[i]) << skin::kArrowFiles[i];
    const skin::Bitmap& thumb = *data->arrows[i];
    EXPECT_EQ(data->arrowKeys[i], key) << skin::kArrowFiles[i];
    // The page is 2 pixels larger than the thumb on every side and filled with 0x123456; the thumb
    // is copied at (2,2) with its key colour left out.
    skin::Bitmap page(thumb.Width() + 4, thumb.Height() + 4);
    page.Fill(page.Bounds(), 0x123456);
    page.CopyKeyed(thumb, skin::Rect::FromSize(2, 2, thumb.Width(), thumb.Height()),
                   data->arrowKeys[i].value_or(skin::kNoColour));
    int keyPixels = 0, thumbPixels = 0;
    for (int y = 0; y < page.Height(); ++y)
      for (int x = 0; x < page.Width(); ++x) {
        keyPixels += page.Pixel(x, y) == key;
        // Any pixel that is not the background counts as a drawn thumb pixel.
        thumbPixels += page.Pixel(x, y) != 0x123456;
      }
    EXPECT_EQ(keyPixels, 0) << skin::kArrowFiles[i];
    // More than half of the thumb's area must have been drawn, so keying cannot pass by dropping
    // nearly everything; for a 10x20 thumb that means more than 100 pixels.
    EXPECT_GT(thumbPixels, thumb.Width() * thumb.Height() / 2) << skin::kArrowFiles[i];
  }
}

// Captions whose size the program fixes must fit their text areas in English, French and German,
// the widest of the tables (the others are checked for CJK line height by their own size). The
// device names under the header's picture must fit in every table: a name of unspaced CJK
// characters would break onto a second line that the caption has no room for.
TEST_F(SkinToolTest, FixedSizeCaptionsFitTheirTexts) {
  // `entries` are indices into a language table, all drawn in one control; `points` is the font
  // size; `multiLine` allows word wrapping; `everyLanguage` adds the Chinese and Japanese tables.
  struct Case {
    const char* skin;
    const char* control;
    std::vector<int> entries;
    int points;
    bool multiLine;
    bool everyLanguage = false;
  };
  const Case cases[] = {
      {"skin_main.ini", "Ok", {80}, 12, false},
      {"skin_main.ini", "Apply", {81}, 12, false},
      {"skin_main.ini", "Cancel", {82}, 12, false},
      {"skin_main.ini", "Page1", {87, 88, 138, 268, 269, 270, 233}, 12, false},
      {"skin_main.ini", "Page5", {87, 88, 138, 268, 269, 270, 233}, 12, false},
      {"skin_main.ini", "Profile Management", {125}, 12, true},
      {"skin_main.ini", "Profile Management-1", {125}, 12, true},
      {"skin_main.ini", "Language", {1}, 10, false},
      {"skin_main.ini", "RESET DEFAULT", {128}, 9, false},
      {"skin_main.ini", "RESET DEFAULT String", {129}, 9, true},
      {"skin_main_synchronize.ini", "Light Effect Caption", {89}, 10, false},
      {"skin_main_synchronize.ini", "Light Effect Select", {101, 102, 105}, 10, false},
      {"skin_main_synchronize.ini", "Light Speed Caption", {118}, 10, false},
      {"skin_main_synchronize.ini", "Light Speed Slow Caption", {109}, 12, false},
      {"skin_main_synchronize.ini", "Light Speed Fast Caption", {111}, 12, false},
      {"skin_main_synchronize.ini", "Light Bright Caption", {234}, 10, false},
      {"skin_main_synchronize.ini", "Light Bright Off Caption", {116}, 12, false},
      {"skin_main_synchronize.ini", "Light Bright Bright Caption", {115}, 12, false},
      {"skin_main_synchronize.ini", "Led Setup Caption", {196}, 10, false},
      {"skin_main_synchronize.ini", "Led RGB Mode Caption", {121}, 12, false},
      {"skin_main_synchronize.ini", "Led Single Mode Caption", {120}, 12, false},
      {"skin_main.ini", "Device Caption1", {127, 261}, 10, false, true},
      {"skin_update_hint.ini", "Update", {309}, 10, false},
      {"skin_update_hint.ini", "Download", {310}, 10, false},
      {"skin_update_hint.ini", "Cancel", {82}, 10, false},
      {"skin_update_exe.ini", "Caption Path", {131}, 9, false},
      {"skin_update_exe.ini", "Borwse", {130}, 10, false},
      {"skin_update_exe.ini", "Close", {304}, 10, false},
  };
  for (const char* language : {"en", "fr", "de", "zh-CN", "zh-TW", "ja"}) {
    // Only these three tables are checked for width; the others are checked only for cases marked
    // `everyLanguage`.
    const bool wide = std::string(language) == "en" || std::string(language) == "fr" ||
                      std::string(language) == "de";
    std::string json;
    ASSERT_TRUE(ReadWholeFile(program_ / "lang" / (std::string(language) + ".json"), json, 1u << 20));
    const QJsonArray table = QJsonDocument::fromJson(QByteArray::fromStdString(json)).array();
    // QJsonDocument gives an empty array when the file does not parse as an array, so this catches
    // an unreadable table before any entry is read.
    ASSERT_GT(table.size(), 300) << language;
    for (const Case& c : cases) {
      if (!wide && !c.everyLanguage) continue;
      std::string text;
      ASSERT_TRUE(ReadWholeFile(set_ / c.skin, text, 1u << 20));
      const skin::ButtonDefinition* line = nullptr;
      const skin::SkinIni ini = skin::ParseSkinIni(text);
      for (const auto& b : ini.buttons)
        if (b.name == c.control) line = &b;
      ASSERT_NE(line, nullptr) << c.control;
      // Entry 3 of the table is used as the font family name.
      QFont font(table[3].toString());
      // Converts points to pixels at 96 per inch: 12 points gives 16 pixels, 10 points gives 13
      // (rounded from 13.33), and 9 points gives 12.
      font.setPixelSize(int(std::lround(c.points * 96.0 / 72.0)));
      font.setBold(true);
      const QFontMetrics metrics(font);
      // Left and right aligned captions lose 4 pixels to their margin; allow for it everywhere.
      const int width = line->textArea.Width() - 4, height = line->textArea.Height();
      for (int entry : c.entries) {
        const QString caption = table[entry].toString();
        if (c.multiLine) {
          // Wrapping cannot split a word, so each word must fit on its own line. The wrapped box
          // is measured 10000 pixels high, which effectively places no limit on its height.
          for (const QString& word : caption.split(' ', Qt::SkipEmptyParts))
            EXPECT_LE(metrics.horizontalAdvance(word), width) << language << " " << c.control << ": " << word.toStdString();
          const QRect box = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, caption);
          EXPECT_LE(box.height(), height) << language << " " << c.control << ": " << caption.toStdString();
        } else {
          EXPECT_LE(metrics.horizontalAdvance(caption), width) << language << " " << c.control << ": " << caption.toStdString();
          // A single-line caption must fit one line's height.
          EXPECT_LE(metrics.height(), height) << language << " " << c.control;
        }
      }
    }
  }
}

}  // namespace
}  // namespace skin_tool
