/*
 * ChooseFunctionBar picks one of three bar layouts from a device's page count, its joining of
 * light synchronisation and its macro group, and sets where the pages start. FunctionBar applies
 * that layout to the main skin. Attach must run on a freshly built skin: it forms the toggle
 * groups and caches the tab buttons. Layout then shows the selector and profile controls and fills
 * pageAt_. PageOfControl, TabOfPage and SetCaptions all translate between tab positions and pages
 * through pageAt_. Detach drops the cached buttons when the skin is released.
 */
#include "ui/main/function_bar.h"

#include <algorithm>

#include "device/class_device.h"
#include "device/language_text.h"
#include "skin/control_names.h"
#include "skin/skin.h"
#include "ui/main/main_skin_style.h"

namespace ui {

namespace ms = skin_names::main;
namespace mt = language_entry;

namespace {

// The tab at position n (0..4) and macro-group control i (0..2) by name.
std::string Tab(int position) { return ms::kPage.Name(position + 1); }
// Group(i) names the control numbered i + 1, so groups 0..2 are controls 1..3.
std::string Group(int i) { return ms::kMacroGroup.Name(i + 1); }

}  // namespace

FunctionBarLayout ChooseFunctionBar(int ownPages, bool joinsSync, int macroGroup) {
  FunctionBarLayout layout;
  // The synchronisation page counts as one more tab, and the total is capped at five: 4 own pages
  // plus synchronisation give 5.
  layout.pages = std::clamp(ownPages + (joinsSync ? 1 : 0), 0, 5);
  // A valid macro group makes position 0 unused, and the selector sits beside the tabs.
  if (macroGroup >= 0 && macroGroup <= 2) {
    layout.kind = FunctionBarLayout::kWithGroup;
    layout.firstTab = 1;
  } else if (layout.pages < 5) {
    layout.kind = FunctionBarLayout::kNoGroup;
    layout.firstTab = 1;
  } else {
    layout.kind = FunctionBarLayout::kSixPages;
    layout.firstTab = 0;
  }
  return layout;
}

void FunctionBar::Attach(skin::TSkin& s) {
  // Tabs and macro-group controls are put in separate toggle groups, so checking a tab does not
  // touch the group selector.
  s.MakeToggle({Tab(0), Tab(1), Tab(2), Tab(3), Tab(4)}, 0);
  s.MakeToggle({Group(0), Group(1), Group(2)}, 1);
  // Tabs 1..4 are drawn even while hidden; tab 0 is not.
  for (int n = 1; n < kTabs; ++n) s.SetDrawWhenHidden(Tab(n), true);
  // The bar's background lies under the controls of its first slot and is drawn before them; it
  // stays hidden, so that it never takes the mouse from the macro-group selector or a tab.
  s.SetDrawWhenHidden(ms::kFuncPageArea, true);
  // Buttons are cached by position. Layout works through these pointers, so Detach must clear them
  // when the skin goes.
  for (int n = 0; n < kTabs; ++n) tabs_[std::size_t(n)] = s.FindButton(Tab(n));
  s.SetVisible({Tab(0), Tab(1), Tab(2), Tab(3), Tab(4), Group(0), Group(1), Group(2)}, false);
}

void FunctionBar::Detach() { tabs_.fill(nullptr); }

void FunctionBar::Layout(skin::TSkin& s, const std::filesystem::path& skinDir,
                         device::TClassDevice& device) {
  device::FunctionPageTable table{};
  const int own = device.FunctionPages(table);
  const int group = device.MacroGroupIndex();
  const FunctionBarLayout layout = ChooseFunctionBar(own, device.JoinsLightSync(), group);

  // Everything is hidden first, so only the controls of the chosen layout end up shown.
  s.SetVisible({ms::kFuncPageArea, ms::kProfileManagement, ms::kProfileManagement1,
                ms::kProfileSelect, ms::kProfileSelect1, Group(0), Group(1), Group(2)},
               false);
  for (skin::TSkinButton* tab : tabs_)
    if (tab) s.SetVisible(tab->name, false);

  // The background picture set matches the layout kind.
  const skin_names::PictureSet& pictures =
      layout.kind == FunctionBarLayout::kWithGroup ? ms::kFuncPageWithGroup
      : layout.kind == FunctionBarLayout::kNoGroup ? ms::kFuncPageNoGroup
                                                   : ms::kFuncPage6;
  ReplacePictures(s, ms::kFuncPageArea, skinDir, pictures);
  switch (layout.kind) {
    case FunctionBarLayout::kWithGroup:
      s.SetVisible({ms::kProfileManagement, ms::kProfileSelect, Group(0), Group(1), Group(2)},
                   true);
      // `group` is 0..2 here, because kWithGroup is chosen only for such a group.
      s.SetChecked(Group(group), true);
      break;
    case FunctionBarLayout::kNoGroup:
      s.SetVisible({ms::kProfileManagement1, ms::kProfileSelect}, true);
      break;
    case FunctionBarLayout::kSixPages:
      s.SetVisible({ms::kProfileManagement, ms::kProfileSelect1}, true);
      break;
  }

  // The first page sits on the tab at `firstTab`; positions outside the pages stay hidden.
  for (int pos = 0; pos < kTabs; ++pos) {
    // For example, kNoGroup with 3 pages: positions 1..3 show pages 0..2, while positions 0 and 4
    // hold -1 and are hidden.
    const bool used = pos >= layout.firstTab && pos < layout.firstTab + layout.pages;
    pageAt_[std::size_t(pos)] = used ? pos - layout.firstTab : -1;
    if (skin::TSkinButton* tab = tabs_[std::size_t(pos)]) s.SetVisible(tab->name, used);
  }
  SetCaptions(s, device);
  s.RedrawAll();
}

void FunctionBar::SetCaptions(skin::TSkin& s, device::TClassDevice& device) const {
  device::FunctionPageTable table{};
  const int own = device.FunctionPages(table);
  for (int page = 0; page < kTabs; ++page) {
    const std::string tab = TabOfPage(page);
    // Pages without a tab are skipped.
    if (tab.empty()) continue;
    std::u16string caption;
    // Own pages take the device's tab text; the page just after them is "Synchronize" only when
    // the device joins; any other page gets an empty caption.
    if (page < own)
      caption = device::LanguageText(device.FunctionPageTab(page));
    else if (page == own && device.JoinsLightSync())
      caption = device::LanguageText(mt::kSynchronize);
    s.SetCaption(tab, caption);
  }
}

int FunctionBar::PageAt(int position) const {
  // Positions outside 0..4 give -1 instead of indexing past the array.
  return position >= 0 && position < kTabs ? pageAt_[std::size_t(position)] : -1;
}

int FunctionBar::PageOfControl(std::string_view control) const {
  for (int pos = 0; pos < kTabs; ++pos)
    if (control == Tab(pos)) return pageAt_[std::size_t(pos)];
  return -1;
}

int FunctionBar::GroupOfControl(std::string_view control) {
  for (int i = 0; i < 3; ++i)
    if (control == Group(i)) return i;
  return -1;
}

std::string FunctionBar::TabOfPage(int page) const {
  for (int pos = 0; pos < kTabs; ++pos)
    if (page >= 0 && pageAt_[std::size_t(pos)] == page) return Tab(pos);
  return {};
}

}  // namespace ui
