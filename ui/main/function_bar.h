#pragma once
// The function-page bar of the main window: up to five tabs, the macro-group selector and the
// profile controls beside them, laid out for the current device. The tabs keep the names the
// skin gives them; a table says which page each tab shows, so that clicks, the checked tab and
// the captions all go through it.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace skin {
class TSkin;
struct TSkinButton;
}  // namespace skin
namespace device {
class TClassDevice;
}

namespace ui {

// How the function-page bar is laid out for a device.
struct FunctionBarLayout {
  enum Kind { kWithGroup, kNoGroup, kSixPages };
  Kind kind = kNoGroup;
  int pages = 0;     // tabs shown, the synchronisation page included
  int firstTab = 1;  // position of the tab that shows the first page
};
// `ownPages` of the device, whether it joins light synchronisation, its macro group (-1: none).
FunctionBarLayout ChooseFunctionBar(int ownPages, bool joinsSync, int macroGroup);

class FunctionBar {
 public:
  static constexpr int kTabs = 5;

  // Takes the bar's controls of a freshly built main skin: tabs and macro groups become toggle
  // groups, and everything stays hidden until a device lays the bar out.
  void Attach(skin::TSkin& s);
  // The skin is going away.
  void Detach();

  // Lays the bar out for `device`: the background picture from `skinDir`, the selector and
  // profile controls that go with the layout, the tabs shown and which page each shows.
  void Layout(skin::TSkin& s, const std::filesystem::path& skinDir, device::TClassDevice& device);
  // The tabs' captions in the current language: the device's own pages, then "Synchronize"
  // when it joins the shared lighting.
  void SetCaptions(skin::TSkin& s, device::TClassDevice& device) const;

  // The page shown by the tab at `position` (0..4), -1 for none.
  int PageAt(int position) const;
  // The page a control of the main skin shows when clicked, -1 when it is no tab with a page.
  int PageOfControl(std::string_view control) const;
  // The macro group a control selects, -1 when it is none of the selector's.
  static int GroupOfControl(std::string_view control);
  // The name of the tab showing `page`, empty when no tab shows it.
  std::string TabOfPage(int page) const;

 private:
  std::array<skin::TSkinButton*, kTabs> tabs_{};  // by position
  // The page each position shows; before any layout, position n shows page n.
  std::array<int, kTabs> pageAt_{0, 1, 2, 3, 4};
};

}  // namespace ui
