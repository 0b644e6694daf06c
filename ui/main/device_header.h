#pragma once
// The header of the main window: the current device's name (on three controls), its versions,
// its picture over the "Device Image" control, and whether the device arrows and "Update Tool"
// can be used.
#include <QPointer>
#include <QSize>
#include <filesystem>
#include <string>

#include "device/main_window_port.h"

class QLabel;
class QWidget;

namespace skin {
class TSkin;
}

namespace ui {

class DeviceHeader {
 public:
  // The picture is a child of `window`.
  explicit DeviceHeader(QWidget& window) : window_(window) {}

  // Shows `captions` on the main skin `s`, the picture from the skin folder's "image" folder.
  // "Update Tool" is also enabled when `updateOffered`.
  void Show(skin::TSkin& s, const device::HeaderCaptions& captions, bool updateOffered,
            const std::filesystem::path& skinDir);
  // The picture is decoded only while the window is on the screen: hidden, it lets it go.
  void SetInSight(bool shown);

 private:
  void ShowPicture(skin::TSkin& s, const std::string& file, const std::filesystem::path& skinDir);
  void LoadPicture();

  QWidget& window_;
  QPointer<QLabel> picture_;
  std::filesystem::path pictureFile_;  // the picture shown, or to show once in sight
  QSize pictureSize_;
  bool pictureLoaded_ = false;
};

}  // namespace ui
