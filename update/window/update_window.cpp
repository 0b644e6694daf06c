/*
 * Runs the update dialog, which has two skinned pages. The list page offers ticks for a newer
 * installer and for offered device firmware. The progress page shows downloads or a local firmware
 * flash. Run creates both skins, fills them, registers the dialog as the OnlineUpdate's view, and
 * runs modally. Afterwards it unregisters the view and drops the skins, so the callbacks below
 * guard against a missing progressSkin_. Rows map to items through rowItems_: the installer, or a
 * device's index plus one. Ticks are stored in OnlineUpdate and in device flags, not in the
 * dialog.
 */
#include "update/window/update_window.h"

#include <QLineEdit>

#include "common/utf16.h"
#include "common/version_text.h"
#include "device/language_text.h"
#include "device/watcher_pause.h"
#include "skin/caption_look.h"
#include "skin/control_names.h"
#include "skin/qt/embed_control.h"
#include "skin/qt/skin_view.h"
#include "skin/skin.h"
#include "update/update_texts.h"

namespace update {

namespace names = skin_names::update;
namespace popup = skin_names::popup;

namespace {

using skin::kRed;
using skin::kWhite;

// Each style is a font size, a weight, a colour and a last number that the hint, button, row and
// text styles set to 0 or -1.
const skin::CaptionStyle kTitleStyle = skin::FontCaption(14, skin::kBold, kRed, 0);
const skin::CaptionStyle kHintStyle = skin::FontCaption(12, skin::kBold, kRed, 0);
const skin::CaptionStyle kButtonStyle = skin::FontCaption(10, skin::kBold, kWhite, 0);
const skin::CaptionStyle kRowStyle = skin::FontCaption(9, 0, kWhite, -1);
const skin::CaptionStyle kTextStyle = skin::FontCaption(9, 0, kWhite, -1);

}  // namespace

// The file field as the firmware updater sees it.
class TFormUpdate::FileFieldPort : public device::firmware::FirmwareFileField {
 public:
  // The updater writes through this port into the dialog's read-only file field.
  explicit FileFieldPort(QLineEdit& edit) : edit_(edit) {}
  void SetEnabled(bool enabled) override { edit_.setEnabled(enabled); }
  void ShowFileName(const std::u16string& file) override {
    edit_.setText(QString::fromStdU16String(file));
    // Moving the cursor to the end keeps the end of a long path in view.
    edit_.setCursorPosition(int(edit_.text().size()));
  }

 private:
  QLineEdit& edit_;
};

TFormUpdate::TFormUpdate(QWidget* parent, platform::Pump& pump, OnlineUpdate& update,
                         device::MainWindowPort& window,
                         device::firmware::FirmwareUpdater& firmware,
                         std::filesystem::path skinFolder, Services services)
    : SkinnedDialog(parent, pump),
      update_(update),
      window_(window),
      firmware_(firmware),
      skinFolder_(std::move(skinFolder)),
      services_(std::move(services)),
      image1_(new skin::SkinView(this)),
      image2_(new skin::SkinView(this)),
      fileField_(new QLineEdit(this)),
      fileFieldPort_(std::make_unique<FileFieldPort>(*fileField_)) {
  // Both page views and the file field stay hidden until ShowPage shows one of them.
  image1_->hide();
  image2_->hide();
  fileField_->setReadOnly(true);
  fileField_->setFrame(false);
  fileField_->setContextMenuPolicy(Qt::NoContextMenu);
  fileField_->hide();
  rowItems_.fill(kNoItem);
}

TFormUpdate::~TFormUpdate() {
  StopBlink();
  // The view is cleared here too, so OnlineUpdate keeps no pointer to a destroyed dialog.
  update_.SetView(nullptr);
}

// ---- Running the window ----

int TFormUpdate::Run(bool automatic) {
  automatic_ = automatic;
  setProperty("openedAutomatically", automatic);
  // Skins from an earlier run are dropped before new ones are created.
  listSkin_.reset();
  progressSkin_.reset();
  auto onClick = [this](skin::TSkin& skin, skin::TSkinButton& button) { OnClick(skin, button); };
  listSkin_ = skin::CreateSkin(skinFolder_, names::kHintFile, this, image1_, onClick, 0, 0, &pump_);
  progressSkin_ =
      skin::CreateSkin(skinFolder_, names::kExeFile, this, image2_, onClick, 0, 0, &pump_);
  if (!listSkin_ || !progressSkin_) {
    listSkin_.reset();
    progressSkin_.reset();
    // When either skin cannot be created, the run ends as cancelled without showing anything.
    return kCancel;
  }

  // With nothing offered online, the dialog opens in local mode, straight on the progress page,
  // for flashing a chosen file.
  bool offered = update_.NewerInstallerAvailable();
  for (device::TClassDevice* device : services_.devices())
    offered = offered || (device && device->firmwareOffered);
  localMode_ = !offered;

  BuildListPage();
  BuildProgressPage();
  // The view is registered before the first page is shown, so download callbacks reach this
  // dialog.
  update_.SetView(this);
  ShowPage(localMode_, false);
  int result = kCancel;
  {
    // A game starting meanwhile must not switch profiles under a firmware update.
    const device::WatcherPause pause(window_);
    result = RunModal(parentWidget());  // the main window active again afterwards
  }
  // Teardown runs in reverse order of setup and the skins go last. A later Run rebuilds
  // everything.
  StopBlink();
  update_.SetView(nullptr);
  fileField_->hide();
  progressShown_ = false;
  listSkin_.reset();
  progressSkin_.reset();
  return result;
}

void TFormUpdate::reject() {
  // Escape does what "Close" does, but never while a download or an update runs.
  if (update_.TransferRunning() || firmware_.UpdatingFirmware()) return;
  done(kCancel);
}

void TFormUpdate::BuildListPage() {
  listSkin_->SetCaptionStyle(popup::kTitle, UpdateText(language_entry::kOnlineUpdate), kTitleStyle);
  listSkin_->SetCaptionStyle(names::kCancel, UpdateText(language_entry::kCancel), kButtonStyle);
  listSkin_->SetCaptionStyle(names::kUpdate, UpdateText(language_entry::kUpdateButton),
                             kButtonStyle);
  listSkin_->SetCaptionStyle(names::kDownload, UpdateText(language_entry::kDownloadButton),
                             kButtonStyle);
  // Every row is reset to empty and disabled first, so rows without an offer stay blank.
  rowItems_.fill(kNoItem);
  for (int row = 0; row < kRows; ++row) {
    const std::string name = names::kDeviceSel.Name(row + 1);
    listSkin_->MakeToggle(name, -1);
    listSkin_->SetCaptionStyle(name, u"", kRowStyle);
    listSkin_->SetHint(name, u"", false, false);
    listSkin_->SetChecked(name, false);
    listSkin_->SetEnabled(name, false);
  }

  int row = 0;
  // The installer, when offered, always takes the first row. Its hint is the package message
  // instead of the release note when the package manager owns this copy.
  if (update_.NewerInstallerAvailable())
    FillRow(row++, kInstallerItem, utf16::FromUtf8(update_.NewestInstaller()),
            update_.Settings().packageManaged ? PackageManagedText(update_.LanguageIndex())
                                              : update_.InstallerNote(),
            !update_.InstallerUnticked());
  const std::vector<device::TClassDevice*> devices = services_.devices();
  // Device rows follow in device order until the rows run out. The item is the device's index plus
  // one, which DeviceOfItem reverses.
  for (std::size_t i = 0; i < devices.size() && row < kRows; ++i) {
    device::TClassDevice* device = devices[i];
    if (!device || !device->firmwareOffered) continue;
    const std::string details =
        "(" + device->FirmwareFileDescription() +
        ", V: " + VersionText(std::uint16_t(device->offeredFirmwareVersion)) + ")";
    FillRow(row++, int(i) + 1,
            device::LanguageText(device->DisplayNameTextIndex()) + utf16::FromUtf8(details),
            update_.ReleaseNoteFor(device->offeredFirmwareFile), !device->firmwareOfferSeen);
  }
  RefreshActionButtons();
}

void TFormUpdate::FillRow(int row, int item, const std::u16string& caption,
                          const std::u16string& hint, bool ticked) {
  const std::string name = names::kDeviceSel.Name(row + 1);
  rowItems_[std::size_t(row)] = item;
  listSkin_->SetCaption(name, caption);
  // The hint is shown only when it has text.
  listSkin_->SetHint(name, hint, !hint.empty(), false);
  listSkin_->SetEnabled(name, true);
  listSkin_->SetChecked(name, ticked);
}

void TFormUpdate::BuildProgressPage() {
  progressSkin_->SetCaptionStyle(popup::kTitle, u"", kTitleStyle);
  progressSkin_->SetCaptionStyle(names::kCaptionPath, UpdateText(language_entry::kPathLocal),
                                 kTextStyle);
  progressSkin_->SetCaptionStyle(names::kBorwse, UpdateText(language_entry::kBrowse), kButtonStyle);
  progressSkin_->SetCaptionStyle(names::kClose, UpdateText(language_entry::kClose), kButtonStyle);
  fileField_->clear();
  shownFolder_.clear();
  // The bar runs from 0 to 100 and stays disabled until a download or flash uses it.
  progressSkin_->MakePercentBar(names::kProgressBar, 0, 100, 0, 0, true, false);
  progressSkin_->SetEnabled(names::kProgressBar, false);
  progressSkin_->SetCaptionStyle(names::kCaptionState, u"", kTextStyle);
  progressSkin_->SetCaptionStyle(names::kCaptionDownloadFileName, u"", kTextStyle);
  progressSkin_->SetCaptionStyle(names::kCaptionHint, UpdateText(language_entry::kKeepOnlineHint),
                                 kHintStyle);
}

void TFormUpdate::ShowPage(bool progress, bool downloadOnly) {
  skin::TSkin* page = progress ? progressSkin_.get() : listSkin_.get();
  if (progress) {
    // The title is chosen like this: local mode shows "UPDATE", a download to a folder shows "Data
    // download", and an install shows "Online update".
    const int title = localMode_     ? language_entry::kUpdateTitle
                      : downloadOnly ? language_entry::kDataDownloadTitle
                                     : language_entry::kOnlineUpdate;
    progressSkin_->SetCaption(popup::kTitle, UpdateText(title));
    progressSkin_->SetCaption(names::kCaptionDownloadFileName, u"");
    // Close and Browse start enabled only in local mode. During an online download, the
    // OnlineUpdate callbacks EnableCancel and EnableCloseAndBrowse turn them back on.
    progressSkin_->SetEnabled(names::kClose, localMode_);
    progressSkin_->SetEnabled(names::kBorwse, localMode_);
  }
  image1_->setVisible(!progress);
  image2_->setVisible(progress);
  const QRect parentBounds = parentWidget() ? parentWidget()->frameGeometry() : QRect();
  // The page's window shape is applied against the parent window's frame geometry.
  page->ApplyWindowShape(skin::Rect::FromSize(parentBounds.x(), parentBounds.y(),
                                              parentBounds.width(), parentBounds.height()),
                         true, kWhite);
  page->RedrawAll();
  progressShown_ = progress;
  if (progress) {
    StartBlink();
    fileField_->clear();
    shownFolder_.clear();
    // The file field is embedded into the progress page only when that page is shown, and is
    // hidden again on the list page.
    skin::EmbedControl(this, progressSkin_.get(), names::kLocalFileName, fileField_, false);
  } else {
    StopBlink();
    fileField_->hide();
  }
}

void TFormUpdate::RefreshActionButtons() {
  // Update and Download are usable only while at least one row is ticked.
  const bool ticked = update_.CountOfTickedUpdates() > 0;
  listSkin_->SetEnabled(names::kUpdate, ticked);
  listSkin_->SetEnabled(names::kDownload, ticked);
}

// ---- The blinking hint ----

void TFormUpdate::StartBlink() {
  // Stopping first prevents a second timer chain from running alongside the first.
  StopBlink();
  // The hint starts red, and Blink alternates it between white and red.
  progressSkin_->SetTextColor(names::kCaptionHint, kRed, true);
  blinkTag_ = 0;
  blinkTimer_ = pump_.StartTimer(kBlinkMs, [this] { Blink(); }, false);
}

void TFormUpdate::StopBlink() {
  pump_.StopTimer(blinkTimer_);
  blinkTimer_ = 0;
}

void TFormUpdate::Blink() {
  // The timer that called Blink has fired, so its id is cleared before the next one is started.
  blinkTimer_ = 0;
  if (!progressSkin_) return;
  // Even values of blinkTag_ show white and odd values show red, so the first tick turns the hint
  // white.
  progressSkin_->SetTextColor(names::kCaptionHint, blinkTag_ % 2 == 0 ? kWhite : kRed, true);
  ++blinkTag_;
  blinkTimer_ = pump_.StartTimer(kBlinkMs, [this] { Blink(); }, false);
}

// ---- Clicks ----

void TFormUpdate::OnClick(skin::TSkin& skin, skin::TSkinButton& button) {
  const std::string& name = button.name;
  // Buttons are matched by skin and then by name, because the two pages can use the same names.
  if (&skin == listSkin_.get()) {
    for (int row = 0; row < kRows; ++row)
      if (name == names::kDeviceSel.Name(row + 1)) return TickRow(row);
    if (name == names::kUpdate) return UpdateClick();
    if (name == names::kDownload) return DownloadClick();
    if (name == names::kCancel) return CancelClick();
    return;
  }
  if (name == names::kClose) {
    // During a download "Close" cancels it; the window stays to show how it ended.
    if (update_.TransferRunning()) return update_.CancelTransfer();
    return done(kCancel);
  }
  if (name == names::kBorwse) return BrowseClick();
}

device::TClassDevice* TFormUpdate::DeviceOfItem(int item) const {
  // Items of 0 or below, such as the installer item or an empty row, belong to no device.
  if (item <= 0) return nullptr;
  const std::vector<device::TClassDevice*> devices = services_.devices();
  return std::size_t(item - 1) < devices.size() ? devices[std::size_t(item - 1)] : nullptr;
}

void TFormUpdate::TickRow(int row) {
  const int item = rowItems_[std::size_t(row)];
  // The skin has already flipped the toggle, so an unchecked state means the user just removed the
  // tick.
  const bool unticked = !listSkin_->IsChecked(names::kDeviceSel.Name(row + 1));
  if (item == kInstallerItem && update_.Settings().packageManaged) {
    // The package manager updates this copy: the row says so and is never ticked.
    listSkin_->SetChecked(names::kDeviceSel.Name(row + 1), false);
    window_.MessageBox(UpdateText(language_entry::kOnlineUpdate),
                       PackageManagedText(update_.LanguageIndex()), u"");
  } else if (item == kInstallerItem) {
    update_.SetInstallerUnticked(unticked);
  } else if (device::TClassDevice* device = DeviceOfItem(item)) {
    // A device row counts as ticked while firmwareOfferSeen is false, so unticking sets the flag.
    device->firmwareOfferSeen = unticked;
  }
  RefreshActionButtons();
}

void TFormUpdate::UpdateClick() {
  if (update_.CountOfTickedUpdates() == 0) return;
  // Overwriting the installed program asks for confirmation first, and only when the installer row
  // is ticked.
  if (update_.NewerInstallerAvailable() && !update_.InstallerUnticked()) {
    if (window_.MessageBox(u"", UpdateText(language_entry::kInstallQuestion), u"") != kOk) return;
  }
  update_.DownloadProcedure({}, false);
}

void TFormUpdate::DownloadClick() {
  if (update_.CountOfTickedUpdates() == 0) return;
  const std::filesystem::path folder =
      services_.chooseFolder ? services_.chooseFolder() : std::filesystem::path();
  // An empty path, whether the chooser was cancelled or absent, starts no download.
  if (!folder.empty()) update_.DownloadProcedure(folder, true);
}

void TFormUpdate::CancelClick() {
  device::TClassDevice* current = services_.currentDevice ? services_.currentDevice() : nullptr;
  // When opened by hand with a usable device, Cancel switches to local mode for a manual flash
  // instead of closing.
  if (!automatic_ && current && current->IsUsable()) {
    localMode_ = true;
    ShowPage(true, false);
    return;
  }
  done(kCancel);
}

void TFormUpdate::BrowseClick() {
  // Outside local mode, Browse opens the folder the download was saved to, once there is one.
  if (!localMode_) {
    if (!shownFolder_.empty() && services_.openFolder) services_.openFolder(shownFolder_);
    return;
  }
  device::TClassDevice* current = services_.currentDevice ? services_.currentDevice() : nullptr;
  if (!current || !current->SupportsFirmwareUpdate()) return;
  // Close and Browse stay disabled while UpdateFirmware runs, and are enabled again if the
  // progress skin is still present.
  progressSkin_->SetEnabled({names::kClose, names::kBorwse}, false);
  const device::firmware::FirmwareProgressTarget target = ProgressTarget();
  firmware_.UpdateFirmware(*current, fileFieldPort_.get(), false, &target);
  if (progressSkin_) progressSkin_->SetEnabled({names::kClose, names::kBorwse}, true);
}

// ---- What the download procedure shows ----

void TFormUpdate::ShowProgressPage(bool downloadOnly) { ShowPage(true, downloadOnly); }

void TFormUpdate::ShowFolder(const std::filesystem::path& folder) {
  shownFolder_ = folder;
  // The folder's path is shown in the file field through the same port the firmware updater uses.
  fileFieldPort_->ShowFileName(utf16::FromUtf8(folder.string()));
}

void TFormUpdate::ShowDownloadName(const std::u16string& name) {
  if (progressSkin_) progressSkin_->SetCaption(names::kCaptionDownloadFileName, name);
}

void TFormUpdate::EnableCancel(bool enabled) {
  if (progressSkin_) progressSkin_->SetEnabled(names::kClose, enabled);
}

void TFormUpdate::EnableCloseAndBrowse() {
  if (progressSkin_) progressSkin_->SetEnabled({names::kClose, names::kBorwse}, true);
}

device::firmware::FirmwareProgressTarget TFormUpdate::ProgressTarget() {
  // The firmware updater reports its progress into the state caption and the progress bar of the
  // progress page.
  return {progressSkin_.get(), names::kCaptionState, names::kProgressBar};
}

}  // namespace update
