/*
 * Fills the main skin's header from the device layer's captions and keeps the device picture in a
 * label that is a child of the window, laid over the "Device Image" control's rectangle. Show sets
 * the captions and the enabled states, then ShowPicture records which file and size are wanted.
 * The pixmap is decoded by LoadPicture only while the window is visible or when SetInSight(true)
 * comes, and SetInSight(false) clears it. pictureLoaded_ links these paths, so a picture is
 * decoded at most once for a given file and size until it is dropped.
 */
#include "ui/main/device_header.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <optional>
#include <string_view>

#include "skin/control_names.h"
#include "skin/picture_loader.h"
#include "skin/skin.h"

namespace ui {

namespace ms = skin_names::main;

void DeviceHeader::Show(skin::TSkin& s, const device::HeaderCaptions& captions, bool updateOffered,
                        const std::filesystem::path& skinDir) {
  // The same device name goes on all three controls, the device-select pop-up's caption included.
  for (std::string_view name : {ms::kDeviceCaption, ms::kDeviceCaption1, ms::kDeviceSelectPopup})
    s.SetCaption(name, captions.deviceName);
  s.SetCaption(ms::kSwFwVersion, captions.swFwVersion);
  s.SetCaption(ms::kHwVersion, captions.hwVersion);
  s.SetEnabled({ms::kNextDevicePage, ms::kPrevDevicePage, ms::kDeviceSelectPopup},
               captions.deviceCycling);
  // The button is enabled if either the captions ask for it or an update is offered.
  s.SetEnabled(ms::kUpdateTool, captions.updateTool || updateOffered);
  ShowPicture(s, captions.deviceImageFile, skinDir);
}

// The device picture is painted over the hidden "Device Image" control's area.
void DeviceHeader::ShowPicture(skin::TSkin& s, const std::string& file,
                               const std::filesystem::path& skinDir) {
  skin::TSkinButton* area = s.FindButton(ms::kDeviceImage);
  // With no area in this skin or no file named, an existing label is hidden but kept for reuse.
  if (!area || file.empty()) {
    if (picture_) picture_->hide();
    return;
  }
  if (!picture_) {
    picture_ = new QLabel(&window_);
    // The label lets clicks through to the skin controls beneath it.
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture_->setAlignment(Qt::AlignCenter);
  }
  const std::filesystem::path path = skinDir / "image" / file;
  const QSize size(area->skinRect.Width(), area->skinRect.Height());
  // Only a new path or a new size forces a reload; showing the same picture again keeps the pixmap
  // already loaded.
  if (path != pictureFile_ || size != pictureSize_) {
    pictureFile_ = path;
    pictureSize_ = size;
    pictureLoaded_ = false;
  }
  // While the window is hidden, decoding waits for SetInSight(true).
  if (window_.isVisible()) LoadPicture();
  picture_->setGeometry(area->skinRect.left, area->skinRect.top, area->skinRect.Width(),
                        area->skinRect.Height());
  picture_->show();
  picture_->raise();
}

void DeviceHeader::SetInSight(bool shown) {
  if (!picture_) return;
  if (shown) {
    LoadPicture();
  } else {
    picture_->clear();
    pictureLoaded_ = false;
  }
}

void DeviceHeader::LoadPicture() {
  // The flag is set before decoding, so a picture that fails to load is not tried again on each
  // call until the file, the size or the sight changes.
  if (pictureLoaded_ || !picture_ || pictureFile_.empty()) return;
  pictureLoaded_ = true;
  QPixmap pixmap;
  if (std::optional<skin::Bitmap> picture = skin::LoadPicture(pictureFile_)) {
    // QImage wraps the bitmap's bytes; the scaled image is made while `picture` is still alive.
    const QImage image(picture->Data(), picture->Width(), picture->Height(), picture->Stride(),
                       QImage::Format_BGR888);
    pixmap = QPixmap::fromImage(
        image.scaled(pictureSize_, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  // A failed load sets an empty pixmap, which clears any earlier picture.
  picture_->setPixmap(pixmap);
}

}  // namespace ui
