// The colour window on a skin with every element it knows, offscreen, driven by synthetic clicks
// and typing inside its modal loop, previewing on a recording device.
#include "profile/colour_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "platform/qt_pump.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "skin/qt/colour_field.h"
#include "tests/support/echo_device.h"
#include "tests/support/named_skin.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/qt_application.h"

namespace {

namespace choice = skin_names::color_choice;
namespace colour = skin_names::colour;
namespace popup = skin_names::popup;

// Standard colours sit eight to a row: index 13 is row 1, column 5.
std::string StandardColourName(int i) { return choice::kStandard.Name(i / 8, i % 8); }
// Slots count from 0 here but skin names count from 1, so slot 3 is UserDef4.
std::string UserColourName(int slot) { return colour::kUserDef.Name(slot + 1); }
using device::ColourRecord;

// Records every PreviewColour call in order, so tests can check what the device was shown and
// when.
class PreviewDevice : public testing_support::EchoClassDevice {
 public:
  using EchoClassDevice::EchoClassDevice;
  void PreviewColour(const ColourRecord& record) override { previews.push_back(record); }
  std::vector<ColourRecord> previews;
};

// Every element the colour skin knows, including one per standard colour and one per user slot, so
// the skin written for the test is complete.
std::vector<std::string> ColourSkinNames() {
  std::vector<std::string> all = {
      choice::kCaptionColorControl, choice::kStandardColor, choice::kCustomColor,
      colour::kColorSelect, colour::kColorSelectBar, choice::kCurrentColor, choice::kRgbEdit,
      choice::kAppendToUser, popup::kOk, popup::kCancel, colour::kRed, colour::kGreen,
      colour::kBlue, colour::kRedCaption, colour::kGreenCaption, colour::kBlueCaption,
      colour::kRedEdit, colour::kGreenEdit, colour::kBlueEdit};
  for (int i = 0; i < device::kStandardColourCount; ++i) all.push_back(StandardColourName(i));
  for (int i = 0; i < profile::kUserColourSlots; ++i) all.push_back(UserColourName(i));
  return all;
}

class ColourWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("colour_window_tests");
  }
  ColourWindowTest() {
    test_skin::WriteSkin(temp / "skins", profile::kColourSkin, ColourSkinNames());
    // The window asks the query at each click whether ctrl is held, so a test sets ctrl before
    // clicking.
    window.SetCtrlQuery([this] { return ctrl; });
  }

  // Runs the window on `record`; `drive` acts inside the modal loop and must close it.
  int Run(ColourRecord& record, std::function<void()> drive) {
    // The shown handler runs once the window is up, inside Run's modal loop; Run returns only
    // after drive clicks OK or Cancel.
    window.SetShownHandler(std::move(drive));
    // Returns 1 for OK and 2 for Cancel, which is also the result when the skin cannot be loaded.
    return window.Run(&device, profile::kColourSkin, file, record);
  }
  skin::TSkin& Skin() { return *window.Skin(); }
  std::u16string Caption(const char* name) { return Skin().FindButton(name)->caption; }
  void Type(int channel, const QString& text) {
    QLineEdit* edit = window.ChannelEdit(channel);
    // Selecting first makes the typed keys replace the whole text, so the edit's own input checks
    // apply as they would for a user.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  TempDir temp;
  std::filesystem::path file = temp / "config" / profile::kUserColourFile;
  platform::QtPump pump;
  // Device-side time is virtual and starts at 1000, while the window's debounce timer runs on the
  // real Qt pump.
  platform::SimPump devicePump{1000};
  sim::SimHidBus bus{devicePump};
  RecordingMainWindow mainWindow;
  device::DeviceEnvironment environment{bus, devicePump, mainWindow};
  PreviewDevice device{environment, 0x1234, 0x5678};
  profile::ColourWindow window{nullptr, pump, temp / "skins"};
  bool ctrl = false;
};

TEST_F(ColourWindowTest, OkKeepsTheChoiceAndSavesAllSixteenLines) {
  // Colours are held as 0xBBGGRR, with red in the low byte: 0x0000FF is pure red. 0x201 is the
  // target, which the window must not change.
  ColourRecord record = device::CustomColourRecord(0x0000FF, 0x201);  // red, for LED 1
  int green = 0;
  const int result = Run(record, [&] {
    // Red is user colour 1: pressed; the channels show it.
    EXPECT_TRUE(Skin().IsChecked("UserDef1"));
    EXPECT_EQ(Caption(choice::kRgbEdit), u"FF0000");
    EXPECT_EQ(window.ChannelEdit(0)->text(), "255");
    EXPECT_EQ(Caption("green_caption"), u"0");
    test_skin::Click(Skin(), "green", 1.0);  // the green slider near its end
    green = Skin().FindButton("green")->sliderPosition;
    EXPECT_GT(green, 200);
    char rgb[8];
    // The RGB caption prints red, green and blue in that order: with green 200 it reads FFC800.
    std::snprintf(rgb, sizeof rgb, "FF%02X00", unsigned(green));
    EXPECT_EQ(Caption(choice::kRgbEdit), std::u16string(rgb, rgb + 6));
    test_skin::Click(Skin(), popup::kOk);
  });
  // Green goes into bits 8-15: with green 200, chosen is 0x00C8FF.
  const std::uint32_t chosen = 0x0000FFu | std::uint32_t(green) << 8;
  EXPECT_EQ(result, 1);
  EXPECT_EQ(record.Colour(), chosen);
  EXPECT_EQ(record.target, 0x201u);  // passed through
  ASSERT_GE(device.previews.size(), 2u);
  EXPECT_EQ(device.previews.front().Colour(), 0x0000FFu);  // the colour it opened with
  EXPECT_EQ(device.previews.back().Colour(), chosen);
  // The file is saved in blue-green-red order, so red is written as 0000FF; each line is 15
  // characters including CRLF.
  EXPECT_EQ(TempDir::Read(file).substr(0, 30), "ColorA=0000FF\r\nColorB=007FFF\r\n");
  // All sixteen entries are written, whatever was changed: 16 × 15 = 240 characters.
  EXPECT_EQ(TempDir::Read(file).size(), 16u * 15);
}

TEST_F(ColourWindowTest, CancelShowsTheDeviceItsColourFromBeforeAndSavesNothing) {
  ColourRecord record = device::CustomColourRecord(0x123456, 7);
  const int result = Run(record, [&] {
    // Each of these clicks previews its colour on the device before Cancel undoes them.
    test_skin::Click(Skin(), "UserDef3");
    test_skin::Click(Skin(), "red", 0.0);
    test_skin::Click(Skin(), choice::kStandardColor);
    test_skin::Click(Skin(), StandardColourName(6));
    test_skin::Click(Skin(), popup::kCancel);
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(record.Colour(), 0x123456u);
  ASSERT_GE(device.previews.size(), 5u);
  // The last preview before Cancel is standard colour 6, the last one clicked.
  EXPECT_EQ(device.previews[device.previews.size() - 2].Colour(), device::StandardColour(6));
  // Cancel previews the record exactly as it came in, so the device shows its old colour again.
  EXPECT_EQ(std::memcmp(&device.previews.back(), &record, sizeof record), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ColourWindowTest, CtrlClickStoresAPlainClickTakesAndPreviews) {
  ColourRecord record = device::CustomColourRecord(0x102030, 0);
  Run(record, [&] {
    const std::size_t before = device.previews.size();
    ctrl = true;
    test_skin::Click(Skin(), "UserDef4");
    // A ctrl-click stores the current colour 0x102030 into the slot clicked, UserDef4, which is
    // entry 3.
    EXPECT_EQ(window.Colours().Entry(3), 0x102030);
    EXPECT_EQ(device.previews.size(), before);  // stored, not previewed
    ctrl = false;
    test_skin::Click(Skin(), "UserDef1");  // red
    EXPECT_EQ(window.State().Colour(), 0x0000FFu);
    test_skin::Click(Skin(), "UserDef4");
    EXPECT_EQ(window.State().Colour(), 0x102030u);
    // A plain click makes the slot's colour current and previews it on the device.
    EXPECT_EQ(device.previews.back().Colour(), 0x102030u);
    test_skin::Click(Skin(), popup::kOk);
  });
  EXPECT_NE(TempDir::Read(file).find("ColorD=102030\r\n"), std::string::npos);
}

TEST_F(ColourWindowTest, PureRedIsSavedBlueGreenRedAndShownRedGreenBlue) {
  TempDir::Write(file, "ColorA=FFFFFFFF\r\n");  // entry A empty: room to append
  ColourRecord record = device::CustomColourRecord(0x010203, 0);  // no user colour: none pressed
  Run(record, [&] {
    window.Field()->PickValue(255);
    // With value 255, the field's corner gives hue 0 at full saturation, which is pure red.
    window.Field()->PickAt(0, 0);  // full hue 0 (red), full saturation
    EXPECT_EQ(window.State().Colour(), 0x0000FFu);
    EXPECT_EQ(Caption(choice::kRgbEdit), u"FF0000");
    test_skin::Click(Skin(), choice::kAppendToUser);  // lands in the empty entry A
    EXPECT_TRUE(Skin().IsChecked("UserDef1"));
    test_skin::Click(Skin(), popup::kOk);
  });
  // The appended colour is saved in entry A, blue-green-red.
  EXPECT_EQ(TempDir::Read(file).substr(0, 15), "ColorA=0000FF\r\n");
}

TEST_F(ColourWindowTest, FieldDragPreviewsOnlyOnceThePointerRests) {
  ColourRecord record = device::CustomColourRecord(0x000000, 0);
  Run(record, [&] {
    const std::size_t before = device.previews.size();
    window.Field()->PickValue(255);
    // Ten picks along the field, at x = 0, 3, …, 27, while the pointer is still moving.
    for (int x = 0; x < 30; x += 3) window.Field()->PickAt(x, 5);
    EXPECT_EQ(device.previews.size(), before);
    // The pointer rests: the debounce timer previews once.
    EXPECT_TRUE(pump.WaitFor([&] { return device.previews.size() > before; }, 5000));
    // A whole drag gives exactly one preview, of the colour last picked.
    EXPECT_EQ(device.previews.size(), before + 1);
    EXPECT_EQ(device.previews.back().Colour(), window.State().Colour());
    test_skin::Click(Skin(), popup::kOk);
  });
}

TEST_F(ColourWindowTest, AppendWithNineColoursAndNonePressedIsDisabled) {
  std::string lines;
  for (char c = 'A'; c <= 'P'; ++c) lines += std::string("Color") + c + "=010101\r\n";
  TempDir::Write(file, lines);
  ColourRecord record = device::CustomColourRecord(0x00FF00, 0);  // matches none
  Run(record, [&] {
    // Every entry is 010101, which matches no colour here and leaves no empty entry, so there is
    // nothing to append to.
    EXPECT_TRUE(Skin().FindButton(choice::kAppendToUser)->enabled == false);
    test_skin::Click(Skin(), popup::kOk);
  });
}

TEST_F(ColourWindowTest, TypedChannelsClampAndNeverThrow) {
  ColourRecord record = device::CustomColourRecord(0x302010, 0);
  Run(record, [&] {
    Type(0, "300");
    // 300 is clamped to 255, and the slider and the edit show the clamped value.
    EXPECT_EQ(window.State().Colour() & 0xFF, 255u);
    EXPECT_EQ(Skin().FindButton("red")->sliderPosition, 255);
    EXPECT_EQ(window.ChannelEdit(0)->text(), "255");
    Type(1, "abc");  // refused by the edit: nothing changes
    EXPECT_EQ(window.State().Colour() >> 8 & 0xFF, 0x20u);
    window.ChannelEdit(2)->setText("");  // emptied: 0
    EXPECT_EQ(window.State().Colour() >> 16 & 0xFF, 0u);
    test_skin::Click(Skin(), popup::kOk);
  });
  // Red 0x10 became FF, green stayed at 0x20, and blue went to 0: 0x0020FF.
  EXPECT_EQ(record.Colour(), 0x0020FFu);
}

TEST_F(ColourWindowTest, SpecialSlotStandsForThePagesSpecialChoice) {
  ColourRecord record = device::CustomColourRecord(0x0000FF, 0);
  record.specialSlot = 1;
  Run(record, [&] {
    EXPECT_TRUE(Skin().IsChecked("UserDef1"));
    ctrl = true;
    // This ctrl-click still runs while specialSlot is set.
    test_skin::Click(Skin(), "UserDef9");  // never stored into while it is the special choice
    ctrl = false;
    // Entry 8 stays 0: the slot was not stored into.
    EXPECT_EQ(window.Colours().Entry(8), 0);
    EXPECT_EQ(window.State().specialChosen, 1);
    EXPECT_FALSE(Skin().FindButton(choice::kAppendToUser)->enabled);
    // While the special choice is current, appending and channel typing are turned off.
    EXPECT_FALSE(window.ChannelEdit(0)->isEnabled());
    test_skin::Click(Skin(), popup::kOk);
  });
  // OK copies the special choice back into the caller's record.
  EXPECT_EQ(record.specialChosen, 1);
}

TEST_F(ColourWindowTest, MissingSkinCancelsWithoutTouchingTheDevice) {
  ColourRecord record = device::CustomColourRecord(0x0000FF, 0);
  // The missing skin gives 2, as Cancel does, before any colour is previewed.
  EXPECT_EQ(window.Run(&device, "skin_missing.ini", file, record), 2);
  EXPECT_TRUE(device.previews.empty());
}

}  // namespace
