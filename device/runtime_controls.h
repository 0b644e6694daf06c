#pragma once
// Native controls that pages and pop-up windows place over their skins: edits, the colour-panel
// group, pop-up menus and timers. The main window creates them (at most kMaxRuntimeControls of
// each kind) and the Qt windows implement them; device code sees only these handles. A handle
// belongs to whoever asked for it; its control disappears with the handle or with its window,
// whichever goes first.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "skin/colour.h"

namespace skin {
class TSkin;
}

namespace device {

inline constexpr int kMaxRuntimeControls = 256;

// A single-line Unicode edit without border or context menu, hidden until it is embedded.
class RuntimeEdit {
 public:
  virtual ~RuntimeEdit() = default;

  virtual std::u16string Text() const = 0;
  // Runs the change handler, as typing does (callers that fill an edit guard their handler).
  virtual void SetText(std::u16string_view text) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SelectAll() = 0;
  // Places the edit over a skin control, in the control's font and colours (the skin's default
  // for kNoColour), and disables the skin control; false and hidden without skin or control.
  virtual bool Embed(skin::TSkin* skin, std::string_view control, bool focus,
                     skin::Colour textColour = skin::kNoColour,
                     skin::Colour background = skin::kNoColour) = 0;
  // As Embed, with the background taken from the skin's picture at the control's top-left plus
  // the offset.
  virtual bool EmbedSampled(skin::TSkin* skin, std::string_view control, int sampleX,
                            int sampleY, bool focus) = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
  virtual bool HasFocus() const = 0;
};

// A key typed into an edit (a Qt::Key code: Qt::Key_Return, Qt::Key_Escape, ...). True takes the
// key away from the edit.
using EditKeyHandler = std::function<bool(RuntimeEdit& edit, int key)>;
using EditChangeHandler = std::function<void(RuntimeEdit& edit)>;

// The colour-picking group of the lighting pages: a two-dimensional colour field (hue across,
// saturation down, both reversed, black background, white cross-hair), its companion slider
// (lightness, white arrows), and three centred digit-only edits of at most three characters for
// red, green and blue.
class ColourPanelGroup {
 public:
  enum Channel { kRed = 0, kGreen = 1, kBlue = 2 };
  virtual ~ColourPanelGroup() = default;

  virtual RuntimeEdit& Edit(Channel channel) = 0;
  // Moves field and slider to the colour (0x00BBGGRR) without running the colour handler.
  virtual void SetColour(skin::Colour colour) = 0;
  virtual skin::Colour Colour() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The field and the slider over their skin controls ("color_select", "color_select_bar").
  virtual bool EmbedField(skin::TSkin* skin, std::string_view control) = 0;
  virtual bool EmbedSlider(skin::TSkin* skin, std::string_view control) = 0;
  // Hides the field, the slider and the three edits.
  virtual void Hide() = 0;
};

// The user moved the field or the slider: the new colour, 0x00BBGGRR.
using ColourHandler = std::function<void(ColourPanelGroup& group, skin::Colour colour)>;
// An edit of the group changed; its text is already clamped to 0..255.
using ColourEditHandler =
    std::function<void(ColourPanelGroup& group, ColourPanelGroup::Channel channel)>;

// A pop-up menu of plain items, each with a tag that the pop-up hands to its chooser. Pages pop
// it up through MainWindowPort::PopupSkinMenu.
class RuntimeMenu {
 public:
  virtual ~RuntimeMenu() = default;

  virtual void Clear() = 0;
  virtual void AddItem(const std::u16string& caption, int tag) = 0;
  virtual void AddSeparator() = 0;
  // The operations below act on every item carrying the tag.
  virtual void SetItemCaption(int tag, const std::u16string& caption) = 0;
  virtual void SetItemChecked(int tag, bool checked) = 0;
  virtual void SetItemEnabled(int tag, bool enabled) = 0;
  virtual void SetItemVisible(int tag, bool visible) = 0;
  // The default item is shown in bold; a tag no item carries clears it.
  virtual void SetDefaultItem(int tag) = 0;
  virtual int ItemCount() const = 0;
};

// A timer of the UI thread. It never ticks while it is disabled.
class RuntimeTimer {
 public:
  virtual ~RuntimeTimer() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetInterval(int milliseconds) = 0;
  virtual int Interval() const = 0;
};

using TimerHandler = std::function<void(RuntimeTimer& timer)>;

}  // namespace device
