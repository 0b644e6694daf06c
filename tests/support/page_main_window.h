/*
 * Hands page code fakes for every run-time widget and keeps raw pointers to them, so a test can
 * still reach each one after ownership moves to the caller. Each Create method builds a fake only
 * when the caller's slot is empty, and records it in `edits`, `panel`, `menus` or `pages`. Each
 * pop-up first logs a line to `calls`. It then answers at once, and only when the matching answer
 * field is set. Edits run their change handler on every SetText, and a panel's channel edits can
 * re-enter that handler while clamping, so handlers must tolerate nested calls.
 */
#pragma once
// A main window for page tests: page skins on a recording host (no toolkit), run-time edits,
// colour panels and menus that keep their state in plain fields, and prepared answers for the
// pop-ups (assignment menu, effect menu, colour window, message box). Everything it is asked is
// recorded as a line of text, as RecordingMainWindow does.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/utf16.h"
#include "platform/pump.h"
#include "skin/skin.h"
#include "tests/skin/skin_test_support.h"
#include "tests/support/recording_main_window.h"

namespace page_test {

// Keeps its state in public fields for tests to read and set. SetText runs the change handler
// every time, even when the text is unchanged.
class FakeEdit : public device::RuntimeEdit {
 public:
  explicit FakeEdit(device::EditChangeHandler onChange) : onChange_(std::move(onChange)) {}
  std::u16string Text() const override { return text; }
  void SetText(std::u16string_view t) override {
    text = t;
    if (onChange_) onChange_(*this);
  }
  // What typing does: the text changes and the handler runs.
  void Type(std::u16string_view t) { SetText(t); }
  void SetReadOnly(bool) override {}
  void SetEnabled(bool e) override { enabled = e; }
  void SelectAll() override {}
  bool Embed(skin::TSkin* skin, std::string_view control, bool, skin::Colour,
             skin::Colour) override {
    // Records the control name even when embedding fails; `visible` becomes true only when the
    // skin exists and has that control, which is then disabled in the skin. The colour arguments
    // are ignored.
    embeddedOn = std::string(control);
    visible = skin && skin->FindButton(control);
    if (visible) skin->SetEnabled(control, false);
    return visible;
  }
  // The sampling coordinates are dropped and no colours are passed, so it behaves exactly like
  // Embed.
  bool EmbedSampled(skin::TSkin* skin, std::string_view control, int, int, bool focus) override {
    return Embed(skin, control, focus, skin::kNoColour, skin::kNoColour);
  }
  void Hide() override { visible = false; }
  bool IsVisible() const override { return visible; }
  bool HasFocus() const override { return false; }

  std::u16string text;
  bool enabled = true, visible = false;
  std::string embeddedOn;

 private:
  device::EditChangeHandler onChange_;
};

// Holds one edit per channel index 0 to 2, plus the colour in a plain field that SetColour and
// UserMoves both write.
class FakePanel : public device::ColourPanelGroup {
 public:
  FakePanel(device::ColourHandler onColour, device::ColourEditHandler onEdit)
      : onColour_(std::move(onColour)) {
    for (int c = 0; c < 3; ++c)
      edits[c] = std::make_unique<FakeEdit>([this, c, onEdit](device::RuntimeEdit& e) {
        // The group clamps to 0..255 before its handler runs, a non-number becoming "0".
        bool number = !e.Text().empty();
        // Digits accumulate with a cap of 1000, so a long run like "99999999999" cannot overflow
        // and still clamps to 255.
        long v = 0;
        for (char16_t ch : e.Text()) {
          if (ch < u'0' || ch > u'9') number = false;
          else v = std::min(v * 10 + (ch - u'0'), 1000L);
        }
        // Worked cases: "300" becomes "255", "abc" and "" become "0", and "007" becomes "7".
        const std::u16string clamped = utf16::FromUtf8(std::to_string(number ? std::min(v, 255L) : 0));
        // When the text changes, SetText re-enters this handler with the clamped text, which now
        // matches. That inner call runs onEdit, so onEdit runs once per accepted value.
        if (clamped != e.Text()) return e.SetText(clamped);
        if (onEdit) onEdit(*this, Channel(c));
      });
  }
  device::RuntimeEdit& Edit(Channel c) override { return *edits[c]; }
  FakeEdit& FakeEditOf(int c) { return *edits[c]; }
  void SetColour(skin::Colour c) override { colour = c; }
  skin::Colour Colour() const override { return colour; }
  void SetEnabled(bool e) override { enabled = e; }
  bool EmbedField(skin::TSkin* skin, std::string_view control) override {
    // Stores and returns whether the skin has the control; a null skin gives false.
    return fieldShown = skin && skin->FindButton(control);
  }
  bool EmbedSlider(skin::TSkin* skin, std::string_view control) override {
    return sliderShown = skin && skin->FindButton(control);
  }
  void Hide() override { fieldShown = sliderShown = false; }
  // The user moves the field to `c`.
  void UserMoves(skin::Colour c) {
    // The colour is stored before the handler runs, so a handler that reads Colour() sees the new
    // value.
    colour = c;
    if (onColour_) onColour_(*this, c);
  }

  skin::Colour colour = 0;
  bool enabled = true, fieldShown = false, sliderShown = false;
  std::unique_ptr<FakeEdit> edits[3];

 private:
  device::ColourHandler onColour_;
};

// Keeps only captions and tags. Checks, enabling, visibility, the default item and separators are
// dropped, so ItemCount counts real items only.
class FakeMenu : public device::RuntimeMenu {
 public:
  void Clear() override { items.clear(); }
  void AddItem(const std::u16string& caption, int tag) override { items.push_back({caption, tag}); }
  void AddSeparator() override {}
  void SetItemCaption(int tag, const std::u16string& caption) override {
    // Renames every item with that tag; an unknown tag changes nothing.
    for (auto& i : items)
      if (i.tag == tag) i.caption = caption;
  }
  void SetItemChecked(int, bool) override {}
  void SetItemEnabled(int, bool) override {}
  void SetItemVisible(int, bool) override {}
  void SetDefaultItem(int) override {}
  int ItemCount() const override { return int(items.size()); }
  struct Item {
    std::u16string caption;
    int tag;
  };
  std::vector<Item> items;
};

// Owns its skin, but `log_` refers to the window's call log, so the window must outlive every page
// it created.
class TestPageSkin : public device::PageSkin {
 public:
  TestPageSkin(std::unique_ptr<skin::TSkin> skin, std::vector<std::string>& log, std::string file)
      : skin_(std::move(skin)), log_(log), file_(std::move(file)) {}
  skin::TSkin* Skin() override { return skin_.get(); }
  void BringUp() override {
    shown = true;
    // Logs a line such as "BringUp main.ini" so tests can check the order in which pages appear.
    log_.push_back("BringUp " + file_);
  }
  void Repaint() override { skin_->RedrawAll(); }
  void SetFont(const std::u16string&, int) override {}
  void Hide() override { shown = false; }
  bool shown = false;

 private:
  std::unique_ptr<skin::TSkin> skin_;
  std::vector<std::string>& log_;
  std::string file_;
};

class PageMainWindow : public RecordingMainWindow {
 public:
  // The pump is held by reference and passed to every skin, so it must outlive this window.
  explicit PageMainWindow(platform::Pump& pump) : pump_(pump) {}

  std::unique_ptr<device::PageSkin> CreatePageSkin(const std::filesystem::path& skinDir,
                                                   const std::string& file, int left, int top,
                                                   device::PageClickHandler onClick) override {
    // Builds the skin with the shared fake host, the chosen renderer and the font name. A skin
    // that cannot be loaded gives nullptr and leaves `pages` unchanged.
    auto skin = skin::TSkin::Create(skinDir, file, {host, renderer, &pump_, fontName, 1},
                                    std::move(onClick), left, top);
    if (!skin) return nullptr;
    auto page = std::make_unique<TestPageSkin>(std::move(skin), calls, file);
    // A second page from the same file replaces the earlier entry. Each entry stays valid only
    // while its caller keeps the page.
    pages[file] = page.get();
    return page;
  }
  bool CreateRuntimeCenterEdit(std::unique_ptr<device::RuntimeEdit>& edit, bool,
                               skin::TSkin*, device::EditChangeHandler onChange,
                               device::EditKeyHandler, int) override {
    // An existing edit is kept and nothing is recorded, so `edits` lists only the edits created
    // here.
    if (edit) return true;
    auto e = std::make_unique<FakeEdit>(std::move(onChange));
    edits.push_back(e.get());
    edit = std::move(e);
    return true;
  }
  bool CreateColourPanelGroup(std::unique_ptr<device::ColourPanelGroup>& group,
                              device::ColourHandler onColour, skin::TSkin*,
                              device::ColourEditHandler onEdit) override {
    if (group) return true;
    auto p = std::make_unique<FakePanel>(std::move(onColour), std::move(onEdit));
    // `panel` always points at the most recently created group.
    panel = p.get();
    group = std::move(p);
    return true;
  }
  bool CreateRuntimeMenu(std::unique_ptr<device::RuntimeMenu>& menu, skin::TSkin*) override {
    if (menu) return true;
    auto m = std::make_unique<FakeMenu>();
    menus.push_back(m.get());
    menu = std::move(m);
    return true;
  }
  void PopupSkinMenu(device::RuntimeMenu&, skin::TSkin&, std::string_view control,
                     std::function<void(int)> onChoose, bool) override {
    calls.push_back("PopupSkinMenu " + std::string(control));
    // The choice is made synchronously, inside this call; with no answer set, the callback never
    // runs.
    if (menuAnswer) onChoose(*menuAnswer);
  }
  void PopupButtonAssignmentMenu(skin::TSkin&, std::string_view control,
                                 std::function<void(std::string_view)> onChoose) override {
    calls.push_back("PopupButtonAssignmentMenu " + std::string(control));
    if (!assignmentAnswer.empty()) onChoose(assignmentAnswer);
  }
  bool ChooseColor(skin::Colour& colour, std::uint8_t* option, std::uint32_t target) override {
    calls.push_back("ChooseColor " + std::to_string(target));
    // The option byte is ignored. With no answer it reports a cancel. Otherwise the answer is
    // always stored, but true is returned only when it differs from the colour passed in.
    if (!colourAnswer) return false;
    const bool changed = colour != *colourAnswer;
    colour = *colourAnswer;
    return changed;
  }
  void RefreshDevicePages() override { calls.push_back("RefreshDevicePages"); }

  std::shared_ptr<skin::test::FakeHost> host = std::make_shared<skin::test::FakeHost>();
  skin::test::BlockTextRenderer text;
  // Captions are drawn as blocks unless a real renderer is given (screenshots).
  skin::TextRenderer* renderer = &text;
  std::string fontName = "Sans";
  std::map<std::string, TestPageSkin*> pages;  // by skin file
  std::vector<FakeEdit*> edits;
  FakePanel* panel = nullptr;
  std::vector<FakeMenu*> menus;
  std::optional<int> menuAnswer;
  std::string assignmentAnswer;
  std::optional<skin::Colour> colourAnswer;

 private:
  platform::Pump& pump_;
};

}  // namespace page_test
