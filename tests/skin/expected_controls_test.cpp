/*
 * Checks the table of expected control names and pictures for each skin file. It checks that the
 * set has 28 files, each with a non-empty list, and that an unknown file name gets an empty list.
 * It checks that names keep their exact spelling, including misspellings such as "Borwse", and
 * where numbered families start and end. It also checks that no file lists a name twice, that
 * pictures are named by their code, and that numbered name patterns format as expected.
 */
#include "skin/expected_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "skin/control_names.h"

namespace skin {
namespace {

// Exact, case-sensitive string match.
bool Has(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

TEST(ExpectedControls, EverySkinFileOfTheSetIsKnown) {
  EXPECT_EQ(SkinFiles().size(), 28u);
  for (const std::string& file : SkinFiles()) {
    EXPECT_FALSE(ExpectedControls(file).empty()) << file;
  }
  EXPECT_TRUE(ExpectedControls("skin_unknown.ini").empty());
}

TEST(ExpectedControls, FamiliesAreWrittenOutWithTheirExactSpelling) {
  struct Case {
    const char* file;
    const char* present;
    const char* absent;
  };
  // Each pair is a name the list must contain and a nearby spelling or number it must not contain,
  // which pins both the exact text and where a numbered family ends.
  const Case cases[] = {
      {"skin_vyk_mouse_button.ini", "Btn16", "Btn17"},
      {"skin_vyk_mouse_button.ini", "Ext Btn1", "Ext Btn0"},
      {"skin_vyk_mouse_sensitivity_dpi.ini", "DPI Level6 Check9", "DPI Level7 Check1"},
      {"skin_vyk_mouse_sensitivity_dpi.ini", "DPI Mode1", "DPI Mode 1"},
      {"skin_color_choice.ini", "[3][4]", "[3][5]"},
      {"skin_color_choice.ini", "[2][7]", "[4][0]"},
      {"skin_update_hint.ini", "DeviceSel10", "DeviceSel11"},
      {"skin_update_exe.ini", "Borwse", "Browse"},
      {"skin_main.ini", "Page5", "Page6"},
      {"skin_main.ini", "Profile Management-1", "Profile Management1"},
      {"skin_main.ini", "Update FW BORWSE", "Update FW BROWSE"},
      {"skin_profile_manager.ini", "Profile5_1", "Profile6_1"},
      {"skin_profile_manager.ini", "Gaming path to executeable", "Gaming path to executable"},
      {"skin_main_synchronize.ini", "UserDef9", "UserDef10"},
      {"skin_headset_virtual7ch1.ini", "Virtual7ch1 Rb Ex", "Virtual7ch1 Rb"},
  };
  for (const Case& c : cases) {
    const auto names = ExpectedControls(c.file);
    EXPECT_TRUE(Has(names, c.present)) << c.file << ": " << c.present;
    EXPECT_FALSE(Has(names, c.absent)) << c.file << ": " << c.absent;
  }
  // The "Ex" colour chooser lists exactly six names more than the plain one.
  EXPECT_EQ(ExpectedControls("skin_color_choice.ini").size() + 6,
            ExpectedControls("skin_colorEx_choice.ini").size());
}

TEST(ExpectedControls, NoFileListsANameTwice) {
  for (const std::string& file : SkinFiles()) {
    const auto names = ExpectedControls(file);
    // Putting the names into a set drops duplicates, so equal sizes mean every name is unique.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << file;
  }
}

TEST(ExpectedControls, PicturesNamedByCode) {
  const auto mouse = ExpectedPictures("skin_vyk_mouse_button.ini");
  // 17 pictures, numbered 0 through 16.
  EXPECT_EQ(mouse.size(), 17u);
  EXPECT_TRUE(Has(mouse, "image/vyk_MouseImage0.jpg"));
  EXPECT_TRUE(Has(mouse, "image/vyk_MouseImage16.jpg"));
  EXPECT_TRUE(Has(ExpectedPictures("skin_headset_eq.ini"), "image/headset_eq_corridor.jpg"));
  EXPECT_TRUE(Has(ExpectedPictures("skin_main.ini"), "Main_UpdateToolButton-1_down.bmp"));
  EXPECT_EQ(SharedPictures().size(), 8u);
}

TEST(ControlNames, NumberedNamesFollowTheirPattern) {
  EXPECT_EQ(skin_names::mouse::kDpiLevelCheck.Name(3, 7), "DPI Level3 Check7");
  EXPECT_EQ(skin_names::profile_manager::kProfileLabel.Name(2), "Profile2_1");
  EXPECT_EQ(skin_names::color_choice::kStandard.Name(1, 0), "[1][0]");
}

}  // namespace
}  // namespace skin
