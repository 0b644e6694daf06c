#pragma once
// The colour window: a skinned modal pop-up with the standard colours, a free colour field with
// its brightness bar, red, green and blue controls and nine user colours kept in
// "config/customDefineColor.txt". Every colour the user moves to is previewed on the device at
// once; OK keeps the choice and saves the user colours, cancel shows the device's colour from
// before again. Created once and reused; the skin and the user colours exist only during a run.
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "device/colour_channels.h"
#include "device/colour_record.h"
#include "platform/pump.h"
#include "profile/user_colours.h"
#include "skin/control_names.h"
#include "skin/qt/skinned_dialog.h"
#include "skin/skin.h"

class QLineEdit;

namespace device {
class TClassDevice;
}
namespace skin {
class ColourField;
}
namespace ui {
class QtColourPanelGroup;
class QtRuntimeTimer;
}

namespace profile {

// The skin files of the window.
constexpr const char* kColourSkin = skin_names::color_choice::kFile;
constexpr const char* kColourSkinEx = skin_names::color_choice::kExFile;

constexpr int kUserColourSlots = 9;

class ColourWindow {
 public:
  ColourWindow(QWidget* owner, platform::Pump& pump, std::filesystem::path skinFolder);
  ~ColourWindow();
  ColourWindow(const ColourWindow&) = delete;
  ColourWindow& operator=(const ColourWindow&) = delete;

  // Runs modally. `device` (may be null) previews; `record` is read and, on OK, written.
  // 1 for OK; 2 for cancel or when the skin cannot be loaded.
  int Run(device::TClassDevice* device, const std::string& skinFile,
          const std::filesystem::path& colourFile, device::ColourRecord& record);

  // ---- While a run is open (tests and the run's own handlers) ----
  QWidget* Window() const { return window_; }
  skin::TSkin* Skin() const { return skin_.get(); }
  const device::ColourRecord& State() const { return state_; }
  const UserColours& Colours() const { return colours_; }
  QLineEdit* ChannelEdit(int channel) const;
  skin::ColourField* Field() const;
  // Ends the run as OK or cancel.
  void Close(bool ok);
  // Called once the window shows, inside the modal loop (tests drive the window from here).
  void SetShownHandler(std::function<void()> handler) { shown_ = std::move(handler); }
  // Whether Ctrl is held at a click; the keyboard's state unless replaced.
  void SetCtrlQuery(std::function<bool()> query) { ctrlHeld_ = std::move(query); }

 private:
  void SetUpSkin();
  void OnClick(skin::TSkin& skin, skin::TSkinButton& button);
  void OnUserColour(int slot);
  void OnAppend();
  void Refresh(bool moveField);
  void Preview();
  void PressUserColour(int slot);
  void UpdateAppendEnabled();
  void ReleaseRun();
  std::uint32_t Current() const { return state_.Colour(); }
  bool SpecialChosen() const { return state_.specialSlot && state_.specialChosen; }

  QPointer<QWidget> owner_;
  platform::Pump& pump_;
  std::filesystem::path skinFolder_;

  skin::SkinnedDialog* window_ = nullptr;
  std::unique_ptr<skin::TSkin> skin_;
  // The channel edits, the colour field and its track bar, during a run.
  std::unique_ptr<ui::QtColourPanelGroup> panel_;
  // Field moves are previewed once the pointer rests this long.
  std::unique_ptr<ui::QtRuntimeTimer> pause_;
  // The sliders, edits and field edit the custom colour.
  device::ColourChannels channels_;

  device::TClassDevice* device_ = nullptr;
  device::ColourRecord state_{};
  UserColours colours_;
  int pressedSlot_ = -1;
  std::function<void()> shown_;
  std::function<bool()> ctrlHeld_;
};

// What the main window's ChooseColor does: a custom-colour record on `colour` for `target`
// (with the special slot when `specialChosen` is given), the run on "skin_color_choice.ini" and
// the user colour file of the data folder. True when the colour or the special choice changed.
bool ChooseColour(ColourWindow& window, device::TClassDevice* device, std::uint32_t& colour,
                  std::uint32_t target, std::uint8_t* specialChosen);

}  // namespace profile
