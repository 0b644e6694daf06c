#include "ui/main/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindowStateChangeEvent>
#include <QDesktopServices>
#include <QFont>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPixmapCache>
#include <QScreen>
#include <QUrl>
#include <cstdio>

#include "common/heap.h"
#include "common/paths.h"
#include "common/utf16.h"
#include "device/language_entries.h"
#include "device/language_text.h"
#include "device/reset_question.h"
#include "skin/caption_look.h"
#include "skin/control_names.h"
#include "skin/qt/window_moved_event.h"
#include "ui/main/busy_mode.h"
#include "ui/main/device_header.h"
#include "ui/main/button_assignment_menu.h"
#include "ui/main/firmware_progress.h"
#include "ui/main/main_menus.h"
#include "ui/main/main_skin_style.h"
#include "ui/main/page_host.h"
#include "ui/main/profile_files.h"
#include "ui/main/skin_menu.h"
#include "ui/main/tray.h"
#include "ui/main/tray_icon.h"
#include "ui/main/update_button.h"

namespace ui {

namespace ms = skin_names::main;
namespace mt = language_entry;

namespace {

using skin::kWhite;

}  // namespace

// The pop-ups not given show nothing.
struct TForm1::StandIns {
  // Owned by the window, so the pointers SetPopUps hands out stay valid for its whole life.
  MessageBoxPort messageBox;
  UpdateWindowPort update;
  SyncPagePort sync;
  ProfileManagerPort profiles;
  ColourWindowPort colours;
  ProgramWatcherPort watcher;
  LanguagePort language;
  MacroWindowPort macros;
};

TForm1::TForm1(platform::Pump& pump)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      pump_(pump),
      standIns_(std::make_unique<StandIns>()),
      skinDir_(paths::SkinsDir()),
      image1_(new skin::SkinView(this)),
      pages_(std::make_unique<PageHost>(*this, pump)),
      header_(std::make_unique<DeviceHeader>(*this)),
      menus_(std::make_unique<MainMenus>(*this)),
      bar_(std::make_unique<FunctionBar>()),
      busy_(std::make_unique<BusyMode>(*this)),
      progress_(std::make_unique<FirmwareProgress>()),
      updateButton_(std::make_unique<UpdateButton>(
          pump, UpdateButton::Window{
                    .skin = [this] { return mainSkin_.get(); },
                    .requestShow =
                        [this] {
                          // The update button can ask for the window only while device handling
                          // runs and the program is not terminating.
                          if (Handling() && actions_.config) actions_.config();
                        },
                    .inFront = [this] { return IsMainWindowInForeground(); },
                    .firmwareRuns = [this] { return UpdatingFirmware(); },
                    .loadedDevice = [this] { return devices_ && devices_->AnyDevicePresent(true); },
                    .updateWindow = [this]() -> UpdateWindowPort& { return *popUps_.update; }})),
      files_(std::make_unique<ProfileFiles>(*this, pump, [this](const std::filesystem::path& f) {
        // A file counts as the program's own profile file only once a device manager is set.
        return devices_ && devices_->IsOwnProfileFile(f);
      })) {
  setObjectName("TForm1");
  setWindowTitle(QString());
  SetPopUps({});
  tray_ = std::make_unique<SystemTray>(
      this, SystemTray::Commands{.config =
                                     [this] {
                                       if (actions_.config) actions_.config();
                                     },
                                 .checkUpdate =
                                     [this] {
                                       if (!popUps_.update->IsShowing())
                                         popUps_.update->CheckForUpdates();
                                     },
                                 .exit =
                                     [this] {
                                       if (actions_.exit) actions_.exit();
                                     }});
}

TForm1::~TForm1() {
  // The update button goes first and the skin second, so the button is gone before the skin its
  // `skin` callback returns.
  updateButton_.reset();
  mainSkin_.reset();
}

void TForm1::SetPopUps(const PopUps& popUps) {
  popUps_ = popUps;
  StandIns& s = *standIns_;
  if (!popUps_.messageBox) popUps_.messageBox = &s.messageBox;
  if (!popUps_.update) popUps_.update = &s.update;
  if (!popUps_.sync) popUps_.sync = &s.sync;
  if (!popUps_.profiles) popUps_.profiles = &s.profiles;
  if (!popUps_.colours) popUps_.colours = &s.colours;
  if (!popUps_.watcher) popUps_.watcher = &s.watcher;
  if (!popUps_.language) popUps_.language = &s.language;
  if (!popUps_.macros) popUps_.macros = &s.macros;
}

std::u16string TForm1::Text(int entry) const { return device::LanguageText(entry); }

device::TClassDevice* TForm1::CurrentDevice() const {
  return devices_ ? devices_->CurrentDevice() : nullptr;
}

bool TForm1::Handling() const {
  // False without a device manager, with device handling off, or while the pump is terminating.
  return devices_ && devices_->DeviceHandlingEnabled() && !pump_.Terminating();
}

QMenu* TForm1::ButtonMenu() const { return menus_->Buttons().Menu(); }
QMenu* TForm1::LanguageMenu() const { return menus_->Language(); }
QMenu* TForm1::ProfileMenu() const { return menus_->Profile(); }
QMenu* TForm1::DeviceMenu() const { return menus_->Device(); }
bool TForm1::IsSkinMenuOpen() const { return menus_->IsOpen(); }
void TForm1::SetMenuChooser(MenuChooser chooser) { menus_->SetChooser(std::move(chooser)); }
QMenu* TForm1::TrayMenu() const { return tray_->Menu(); }
TrayIcon* TForm1::Tray() const { return tray_->Icon(); }
int TForm1::BusyDepth() const { return busy_->Depth(); }
RuntimeControlFactory& TForm1::Controls() { return pages_->Controls(); }
const PageArea& TForm1::Pages() const { return pages_->Area(); }
void TForm1::SetFileChooser(ProfileFiles::Chooser chooser) {
  files_->SetChooser(std::move(chooser));
}
int TForm1::UpdateCount() const { return updateButton_->Count(); }
bool TForm1::AutoUpdateHint() const { return updateButton_->HintPending(); }

// ---- Construction ----

void TForm1::PrepareConstruction() {
  tray_->CreateIcon();
  HideNativeControls();
  // The language menu is filled from the port's items before any skin is built.
  menus_->FillLanguages(popUps_.language->MenuItems());
}

void TForm1::ShowTrayIcon(const std::string& tooltip) {
  QApplication::setApplicationDisplayName(QString::fromStdString(tooltip));
  tray_->ShowIcon(tooltip);
}

bool TForm1::BuildMainWindow() {
  // Old skins are released, each device's page skins included, before new ones are made.
  ReleaseSkins();
  if (devices_)
    for (int i = 0; i < devices_->DeviceCount(); ++i) devices_->DeviceAt(i)->ReleasePageSkins();

  mainSkin_ = skin::CreateSkin(
      skinDir_, ms::kFile, this, image1_,
      [this](skin::TSkin&, skin::TSkinButton& b) { MainSkinClick(b.name); }, 0, 0, &pump_,
      nullptr, !isVisible());
  if (!mainSkin_) return false;

  // Centred on the rectangle that covers all screens, shaped by the mask (white outside).
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, a 1024 x 768 area is assumed.
  const QRect all = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
  mainSkin_->ApplyWindowShape(skin::Rect::FromSize(all.x(), all.y(), all.width(), all.height()),
                              true, kWhite);

  skin::TSkinButton* pagePos = mainSkin_->FindButton(ms::kPagePos);
  // Without the "Page Pos" control the build fails; its top-left corner is the origin of every
  // page, and the control is then hidden.
  if (!pagePos) return false;
  pageLeft_ = pagePos->skinRect.left;
  pageTop_ = pagePos->skinRect.top;
  mainSkin_->SetVisible(ms::kPagePos, false);

  // The synchronisation page is built at the same origin as the device pages.
  if (!popUps_.sync->Build(skinDir_, pageLeft_, pageTop_)) return false;

  if (devices_)
    for (int i = 0; i < devices_->DeviceCount(); ++i) {
      // Events are pumped before each device builds its pages.
      pump_.ProcessMessages();
      if (!devices_->DeviceAt(i)->BuildPages(skinDir_, *this, pageLeft_, pageTop_)) return false;
    }

  // Styling and Attach run only after every page is built; Attach needs this freshly made skin.
  StyleMainSkin(*mainSkin_);
  bar_->Attach(*mainSkin_);
  FillProfileMenu();
  // The profile management controls stay hidden until the function bar lays them out, and the
  // device image control stays hidden under the header's picture.
  mainSkin_->SetVisible({ms::kProfileManagement, ms::kProfileManagement1, ms::kDeviceImage},
                        false);
  return true;
}

void TForm1::FillProfileMenu() {
  menus_->FillProfiles();
  RefreshProfileMenu();
}

void TForm1::CompleteConstruction(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
  files_->SetStartFolder(paths::ConfigDir().string());
}

// ---- Late start-up ----

void TForm1::RefreshTexts() {
  tray_->RefreshTexts();
  menus_->Buttons().RefreshTexts();
  menus_->RefreshLanguages(popUps_.language->MenuItems());
  if (mainSkin_) {
    skin::TSkin& s = *mainSkin_;
    s.SetCaption(ms::kLanguage, Text(mt::kOwnName));
    s.SetCaption(ms::kProfileManagement, Text(mt::kProfileManagement));
    s.SetCaption(ms::kProfileManagement1, Text(mt::kProfileManagement));
    // Tab captions are set only when there is a current device.
    if (device::TClassDevice* dev = CurrentDevice()) bar_->SetCaptions(s, *dev);
    if (devices_)
      s.SetCaption(ms::kSwVersion, (devices_->DemoMode() ? u"DEMO-SW" : u"SW") +
                                       std::u16string(u": ") + devices_->ProgramVersion());
    s.SetCaption(ms::kOk, Text(mt::kOk));
    s.SetCaption(ms::kApply, Text(mt::kApply));
    s.SetCaption(ms::kCancel, Text(mt::kCancel));
    s.SetCaption(ms::kResetDefault, Text(mt::kResetDefault));
    s.SetCaption(ms::kResetDefaultString, Text(mt::kResetDefaultString));
  }
  // Device-dependent texts follow: header captions, the synchronisation page, then every device's
  // pages.
  if (devices_) devices_->RefreshHeaderCaptions();
  popUps_.sync->RefreshTexts();
  if (devices_)
    for (int i = 0; i < devices_->DeviceCount(); ++i) devices_->DeviceAt(i)->RefreshPages();
}

void TForm1::ApplyLanguageFont(bool shuttingDown) { popUps_.language->ApplyFont(shuttingDown); }

void TForm1::ApplyInterfaceFont(const std::string& fontName, int charset) {
  QFont f = font();
  f.setFamily(QString::fromStdString(fontName));
  setFont(f);
  // The main skin gets the new font, and so do the synchronisation page and every device's pages.
  if (mainSkin_) mainSkin_->SetSkinFont(fontName, charset, true);
  popUps_.sync->SetFont(fontName, charset);
  if (devices_)
    for (int i = 0; i < devices_->DeviceCount(); ++i)
      devices_->DeviceAt(i)->SetPagesFont(utf16::FromUtf8(fontName), charset);
}

void TForm1::GiveTrayMenu() { tray_->GiveMenu(); }

void TForm1::EnableTrayAndCheckUpdate() {
  tray_->SetStarted(true);
  // Started in the tray: the fonts the captions were measured with go, as when hidden later.
  if (!isVisible()) ReleaseFonts();
}

// ---- Closing and tear-down ----

void TForm1::CloseOtherWindows() {
  popUps_.macros->Close();
  popUps_.messageBox->Close();
  popUps_.profiles->Close();
  popUps_.colours->Close();
  popUps_.update->Close();
}

void TForm1::EndSyncPreview() { popUps_.sync->EndPreview(); }

// Without a tray the window would be unreachable once hidden: it is minimised instead.
void TForm1::HideToTray() {
  if (tray_->Available()) {
    hide();
    // The window's pixels on the X side (a shared-memory picture the size of the window) go
    // with its native window; showing makes both again.
    destroy();
    // Once the native window is gone, the fonts, the pixmap cache and free heap pages are let go
    // as well.
    ReleaseFonts();
    QPixmapCache::clear();
    heap::ReturnFreePages();
  } else if (isVisible()) {
    // The flag lets changeEvent treat a later restore as a show from the tray.
    closedToTaskbar_ = true;
    showMinimized();
  }
}

// Qt's font cache keeps every font engine it made, each with its font file mapped and its
// glyphs, for the life of the program: the language menu alone brings in a CJK font of several
// megabytes. Dropping the cache lets them go; fonts still in use make their engines again when
// next drawn.
void TForm1::ReleaseFonts() { QFont::cleanup(); }

void TForm1::ReleaseSkins() {
  popUps_.sync->Release();
  mainSkin_.reset();
  bar_->Detach();
}

void TForm1::ReleaseTrayIcons() { tray_->ReleaseIcon(); }

void TForm1::closeEvent(QCloseEvent* event) {
  // The window never closes itself: the close action runs, or it hides to the tray.
  event->ignore();
  if (actions_.close)
    actions_.close();
  else
    HideToTray();
}

bool TForm1::event(QEvent* event) {
  // Move notices are consumed here, and each device is told.
  if (skin::WindowMovedEvent::Is(event)) {
    if (devices_)
      for (int i = 0; i < devices_->DeviceCount(); ++i) devices_->DeviceAt(i)->OnWindowCommand();
    return true;
  }
  return QWidget::event(event);
}

void TForm1::showEvent(QShowEvent* event) {
  // Skins, pages and header come into sight before Qt's own show handling.
  SetSkinsInSight(true);
  QWidget::showEvent(event);
}

void TForm1::hideEvent(QHideEvent* event) {
  SetSkinsInSight(false);
  QWidget::hideEvent(event);
}

void TForm1::SetSkinsInSight(bool shown) {
  using Sight = skin::TSkin::Sight;
  if (mainSkin_) mainSkin_->SetSight(shown ? Sight::kInSight : Sight::kOutOfSight);
  pages_->SetInSight(shown);
  header_->SetInSight(shown);
}

void TForm1::paintEvent(QPaintEvent* event) {
  // Records that the window has painted at least once.
  painted_ = true;
  QWidget::paintEvent(event);
}

// ---- Tray and showing ----

void TForm1::SetTrayState(int state) {
  // A negative state is worked out from the devices: -1 with a device present gives 1 (plugged).
  if (state < 0) state = devices_ && devices_->AnyDevicePresent(true) ? 1 : 0;
  const bool plugged = state == 1;
  tray_->SetPlugged(plugged);
  // Unplugged, the window goes to the tray.
  if (!plugged) HideToTray();
}

void TForm1::ResetAllHover() {
  if (mainSkin_) mainSkin_->ResetHover();
  popUps_.sync->ResetHover();
  pages_->ResetHover();
}

void TForm1::ShowMainWindow(bool show, bool refresh) {
  closedToTaskbar_ = false;  // shown from here, not by a restore from the taskbar
  // It counts as already shown only when visible and not minimised.
  ShowWindowFrom(show, refresh, isVisible() && !isMinimized());
}

// Restored from the taskbar after a close minimised it, the window is shown again as from the
// tray: the devices reload and the current page is shown anew, so the synchronisation page's
// preview and the headset's audio refresh run again. A minimise the user made with the window
// manager keeps the window's state and is left alone.
void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !closedToTaskbar_) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Only a restore from minimised to a visible, unminimised window counts.
  if (!(change->oldState() & Qt::WindowMinimized) || isMinimized() || !isVisible()) return;
  closedToTaskbar_ = false;
  // Not from inside the state change: showing reloads the devices and waits for the foreground.
  QMetaObject::invokeMethod(
      this, [this] { ShowWindowFrom(true, false, false); }, Qt::QueuedConnection);
}

void TForm1::ShowWindowFrom(bool show, bool refresh, bool wasShown) {
  if (!devices_ || !devices_->DeviceHandlingEnabled()) return;
  // The window ends up shown if asked or if it already was, so show=false on a shown window
  // refreshes it in place.
  const bool target = show || wasShown;
  ResetAllHover();
  // With no device present, only the hover reset happens and the window is left as it is.
  if (!devices_->AnyDevicePresent(false)) return;
  if (refresh || !wasShown) {
    // A hidden target is hidden before the reload, so the reload runs off screen.
    if (!target) hide();
    for (int i = 0; i < devices_->DeviceCount(); ++i) devices_->DeviceAt(i)->Reload(target);
    // If the current device cannot be selected, the next one is, and the window is treated as
    // newly shown so the announcement below runs.
    if (!devices_->SelectDevice(devices_->CurrentDeviceIndex(), true, true)) {
      devices_->SelectNextDevice();
      wasShown = false;
    }
  }
  if (target) {
    if (isMinimized())
      showNormal();
    else
      QWidget::show();
    raise();
    activateWindow();
    update();
    if (!wasShown) {
      // The announcement of the device waits until the window is in front, so it shows over it.
      pump_.WaitFor([this] { return isActiveWindow(); }, kForegroundWaitMs);
      // The second selection, with its second argument false, runs only after the wait, which ends
      // when the window is active or after kForegroundWaitMs.
      devices_->SelectDevice(devices_->CurrentDeviceIndex(), false, true);
    }
  }
  // Tick reports go out for all devices, whether or not the window was shown.
  devices_->SendTickReports(-1);
}

void TForm1::CloseMainWindow() {
  if (actions_.close)
    actions_.close();
  else
    HideToTray();
}

bool TForm1::IsMainWindowInForeground() const {
  // Visible, not minimised and active.
  return isVisible() && !isMinimized() && isActiveWindow();
}

bool TForm1::IsMainWindowVisible() const { return isVisible() && !isMinimized(); }

const device::TClassDevice* TForm1::ShownDevice() const { return CurrentDevice(); }

// ---- Function pages ----

void TForm1::RebuildFunctionPageBar() {
  device::TClassDevice* dev = CurrentDevice();
  if (mainSkin_ && dev) bar_->Layout(*mainSkin_, skinDir_, *dev);
}

void TForm1::SetPageCaption(int page) {
  device::TClassDevice* dev = CurrentDevice();
  if (!mainSkin_ || !dev || page < 0) return;
  device::FunctionPageTable table{};
  const int own = dev->FunctionPages(table);
  // Pages past the device's own show the "Synchronize" title.
  const int entry = page < own ? dev->FunctionPageTitle(page) : mt::kSynchronize;
  mainSkin_->SetCaption(ms::kPageCaption, Text(entry));
}

void TForm1::SelectFunctionPage(int page) {
  device::TClassDevice* dev = CurrentDevice();
  device::FunctionPageTable table{};
  const int own = dev ? dev->FunctionPages(table) : 0;
  HideNativeControls();
  // A negative page asks the device which page to show; without a device, page 0.
  if (page < 0) page = dev ? dev->PageToShow() : 0;
  // Only pages 0..4 can be shown.
  if (!mainSkin_ || !dev || page < 0 || page > 4) return;

  // When the device takes the page, the pages it brings up stay and every other page leaves
  // the page area; a page change it refuses leaves everything as it was.
  PageArea& area = pages_->Area();
  area.BeginRound();
  const bool taken = dev->ShowPage(page);
  area.EndRound(taken);
  const std::string tab = bar_->TabOfPage(page);
  // The tab showing the page is checked if it is not already; a page without a tab checks nothing.
  if (!tab.empty() && !mainSkin_->IsChecked(tab)) mainSkin_->SetChecked(tab, true);
  SetPageCaption(page);
  shownPage_ = page;

  // The page just after the device's own is the synchronisation page. Showing it hides every
  // device page and shows the sync page; any other page ends a running sync preview.
  if (page != own) {
    if (popUps_.sync->IsShown()) popUps_.sync->EndPreview();
  } else {
    area.HideAll();
    popUps_.sync->Show();
  }
}

void TForm1::RefreshProfileMenu() {
  device::TClassDevice* dev = CurrentDevice();
  if (!dev) return;
  // The current profile's name goes on both profile-select controls, since the layouts use one or
  // the other.
  const std::u16string name = menus_->RefreshProfiles(*dev);
  if (mainSkin_) {
    mainSkin_->SetCaption(ms::kProfileSelect, name);
    mainSkin_->SetCaption(ms::kProfileSelect1, name);
  }
}

void TForm1::ShowHeaderCaptions(const device::HeaderCaptions& captions) {
  // Kept so the header can be applied again, for example when the update count changes.
  headerCaptions_ = captions;
  ApplyHeaderCaptions();
}

void TForm1::ApplyHeaderCaptions() {
  if (!mainSkin_) return;
  // "Update Tool" is also offered when the update button counts at least one update.
  header_->Show(*mainSkin_, headerCaptions_, updateButton_->Count() > 0, skinDir_);
  // The caption follows the page last shown, or else the device's page to show, or else page 0.
  SetPageCaption(shownPage_ >= 0 ? shownPage_ : (CurrentDevice() ? CurrentDevice()->PageToShow()
                                                                 : 0));
  mainSkin_->Flush(false);
}

// ---- Clicks ----

void TForm1::MainSkinClick(const std::string& control) {
  // Named controls are checked first, then tabs through the bar's page table, then macro-group
  // controls.
  if (!mainSkin_) return;
  device::TClassDevice* dev = CurrentDevice();
  if (control == ms::kMin) {
    showMinimized();
  } else if (control == ms::kOk) {
    ApplyClick();
    CloseMainWindow();
  } else if (control == ms::kApply) {
    ApplyClick();
  } else if (control == ms::kExit || control == ms::kCancel) {
    CloseMainWindow();
  } else if (control == ms::kHelp || control == ms::kWeb1) {
    OpenHelp();
  } else if (control == ms::kLanguage) {
    menus_->PopupAt(menus_->Language(), *mainSkin_, ms::kLanguage, false,
                    [this](int code) { popUps_.language->ChangeLanguage(code); });
    // Hover states are reset on every skin once the language menu closes.
    ResetAllHover();
  } else if (control == ms::kPrevDevicePage) {
    if (devices_) devices_->SelectPreviousDevice();
  } else if (control == ms::kNextDevicePage) {
    if (devices_) devices_->SelectNextDevice();
  } else if (control == ms::kProfileSelect || control == ms::kProfileSelect1) {
    menus_->PopupAt(menus_->Profile(), *mainSkin_, control, false, [this](int index) {
      if (device::TClassDevice* d = CurrentDevice()) d->SelectProfile(index);
      RefreshProfileMenu();
    });
  } else if (control == ms::kProfileManagement || control == ms::kProfileManagement1) {
    skin::TSkinButton* b = mainSkin_->FindButton(control);
    const QRect bounds = frameGeometry();
    // The profile manager gets the window's frame, its left moved to the control's right edge: a
    // window at x=100 and a control whose right edge is at 300 give left 400.
    OpenProfileManager(bounds.left() + (b ? b->skinRect.right : 0), bounds.top(),
                       bounds.width(), bounds.height());
  } else if (control == ms::kUpdateTool) {
    updateButton_->Click();
  } else if (control == ms::kDeviceSelectPopup) {
    DeviceSelectPopup();
  } else if (control == ms::kResetDefault) {
    ResetDefaultClick();
  } else if (const int page = bar_->PageOfControl(control); page >= 0) {
    SelectFunctionPage(page);
  } else if (const int group = FunctionBar::GroupOfControl(control); group >= 0) {
    if (dev) dev->SelectMacroGroup(group);
  }
}

void TForm1::ApplyClick() {
  // A shown synchronisation page applies first; then every device commits its profile and tick
  // reports go out.
  if (popUps_.sync->IsShown()) popUps_.sync->Apply();
  if (!devices_) return;
  for (int i = 0; i < devices_->DeviceCount(); ++i) devices_->DeviceAt(i)->CommitProfile(true);
  devices_->SendTickReports(-1);
}

void TForm1::OpenHelp() {
  if (www_.empty()) return;
  // Opened in the desktop's default handler; an empty address does nothing.
  QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(www_)));
}

void TForm1::DeviceSelectPopup() {
  if (!devices_ || !mainSkin_) return;
  menus_->FillDevices(*devices_);
  menus_->PopupAt(menus_->Device(), *mainSkin_, ms::kDeviceSelectPopup, false, [this](int index) {
    // If the chosen device cannot be selected, the next one is.
    if (!devices_->SelectDevice(index, false, true)) devices_->SelectNextDevice();
  });
}

void TForm1::ResetDefaultClick() {
  if (!device::ConfirmFactoryReset(*this)) return;
  if (popUps_.sync->IsShown()) {
    // With the synchronisation page shown, only its settings are reset, and the device profile is
    // left alone.
    popUps_.sync->ResetToDefaults();
    return;
  }
  if (device::TClassDevice* dev = CurrentDevice()) dev->ResetProfile();
  RefreshProfileMenu();
}

void TForm1::OpenProfileManager(int left, int top, int width, int height) {
  popUps_.profiles->Open(left, top, width, height);
}

// ---- Menus ----

void TForm1::PopupSkinMenu(device::RuntimeMenu& menu, skin::TSkin& skin, std::string_view control,
                           std::function<void(int tag)> onChoose, bool toRight) {
  auto* qtMenu = dynamic_cast<QtRuntimeMenu*>(&menu);
  // Only menus made by this window's Qt controls can pop up; any other kind is ignored.
  if (qtMenu) menus_->PopupAt(qtMenu->Menu(), skin, control, toRight, onChoose);
}

void TForm1::PopupButtonAssignmentMenu(skin::TSkin& skin, std::string_view control,
                                       std::function<void(std::string_view item)> onChoose) {
  ButtonAssignmentMenu& buttons = menus_->Buttons();
  buttons.ApplyDevice(CurrentDevice());
  // `onChoose` is captured by reference, which holds because PopupAt calls back before returning.
  menus_->PopupAt(buttons.Menu(), skin, control, false, [&](int tag) {
    if (onChoose) onChoose(ButtonAssignmentMenu::ItemName(tag));
  });
}

// ---- Run-time controls ----

std::unique_ptr<device::PageSkin> TForm1::CreatePageSkin(const std::filesystem::path& skinDir,
                                                         const std::string& skinFile, int left,
                                                         int top,
                                                         device::PageClickHandler onClick) {
  return pages_->CreatePageSkin(skinDir, skinFile, left, top, std::move(onClick));
}

void TForm1::HideNativeControls() { pages_->HideNativeControls(); }

void TForm1::RefreshDevicePages() {
  if (device::TClassDevice* dev = CurrentDevice()) dev->RefreshPages();
}

bool TForm1::CreateRuntimeEdit(std::unique_ptr<device::RuntimeEdit>& edit, bool readOnly,
                               skin::TSkin* owner, device::EditKeyHandler onKey,
                               device::EditChangeHandler onChange, int maxLength) {
  // The three edit kinds differ only in their options. CreateEdit always takes the key handler
  // before the change handler, while the centred and digit variants receive them the other way
  // round.
  return pages_->Controls().CreateEdit(edit, owner,
                                       {.readOnly = readOnly, .maxLength = maxLength},
                                       std::move(onKey), std::move(onChange));
}

bool TForm1::CreateRuntimeCenterEdit(std::unique_ptr<device::RuntimeEdit>& edit, bool readOnly,
                                     skin::TSkin* owner, device::EditChangeHandler onChange,
                                     device::EditKeyHandler onKey, int maxLength) {
  return pages_->Controls().CreateEdit(edit, owner,
                              {.readOnly = readOnly, .centred = true, .maxLength = maxLength},
                              std::move(onKey), std::move(onChange));
}

bool TForm1::CreateRuntimeDigitEdit(std::unique_ptr<device::RuntimeEdit>& edit, bool readOnly,
                                    skin::TSkin* owner, device::EditChangeHandler onChange,
                                    device::EditKeyHandler onKey, int maxLength) {
  return pages_->Controls().CreateEdit(
      edit, owner,
      {.readOnly = readOnly, .centred = true, .digitsOnly = true, .maxLength = maxLength},
      std::move(onKey), std::move(onChange));
}

bool TForm1::CreateColourPanelGroup(std::unique_ptr<device::ColourPanelGroup>& group,
                                    device::ColourHandler onColour, skin::TSkin* owner,
                                    device::ColourEditHandler onEdit) {
  return pages_->Controls().CreateColourPanelGroup(group, std::move(onColour), owner,
                                                   std::move(onEdit));
}

bool TForm1::CreateRuntimeMenu(std::unique_ptr<device::RuntimeMenu>& menu, skin::TSkin* owner) {
  return pages_->Controls().CreateMenu(menu, owner);
}

bool TForm1::CreateRuntimeTimer(std::unique_ptr<device::RuntimeTimer>& timer, int intervalMs,
                                device::TimerHandler onTick, bool enabled) {
  return pages_->Controls().CreateTimer(timer, intervalMs, std::move(onTick), enabled);
}

// ---- Pop-ups ----

int TForm1::MessageBox(const std::u16string& title, const std::u16string& message,
                       const std::u16string& secondMessage) {
  return popUps_.messageBox->Run(title, message, secondMessage);
}

void TForm1::ShowStartupFailure(const std::string& text) {
  // The text always goes to standard error, shown box or not.
  std::fprintf(stderr, "%s\n", text.c_str());
  // With no screen to show it on, the line above is all there is; a modal box would never end.
  if (QGuiApplication::platformName() == "offscreen") return;
  QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                        QString::fromStdString(text));
}

void TForm1::SetWatcherActive(bool active, bool remember) {
  popUps_.watcher->SetActive(active, remember);
}

bool TForm1::IsSyncPageShown() const { return popUps_.sync->IsShown(); }

void TForm1::RefreshSyncKinds(int presentKindMask, bool preview) {
  popUps_.sync->RefreshKinds(presentKindMask, preview);
}

bool TForm1::UpdateOffered() const { return popUps_.update->UpdateOffered(); }

void TForm1::RecheckFirmwareOffer() { popUps_.update->RecheckFirmwareOffer(); }

bool TForm1::ChooseColor(skin::Colour& colour, std::uint8_t* option, std::uint32_t target) {
  return popUps_.colours->ChooseColor(colour, option, target);
}

// ---- Busy mode ----

void TForm1::EnterBusy() {
  // The watcher pauses, the tray shows busy and hover is reset only when Enter reports true;
  // LeaveBusy undoes this only when Leave reports true.
  if (!busy_->Enter()) return;
  popUps_.watcher->SetActive(false, false);
  tray_->SetBusy(true);
  ResetAllHover();
}

void TForm1::LeaveBusy() {
  if (!busy_->Leave()) return;
  tray_->SetBusy(false);
  ResetAllHover();
  popUps_.watcher->SetActive(true, false);
}

void TForm1::EnableMainWindow(bool enabled) { setEnabled(enabled); }

// ---- Firmware progress ----

void TForm1::BindFirmwareProgress(skin::TSkin* skin, const std::string& captionControl,
                                  const std::string& progressControl) {
  // With no skin given, progress goes to the main skin.
  progress_->Bind(skin ? skin : mainSkin_.get(), captionControl, progressControl);
}

void TForm1::SetFirmwareProgressRange(int minimum, int maximum, int value) {
  progress_->SetRange(minimum, maximum, value);
}

void TForm1::SetFirmwareProgress(int value) { progress_->Set(value); }
void TForm1::StepFirmwareProgress(int step) { progress_->Step(step); }
void TForm1::FillFirmwareProgress() { progress_->Fill(); }
void TForm1::SetFirmwareCaption(const std::u16string& text) { progress_->SetCaption(text); }

// ---- Update button and hint ----

void TForm1::SetUpdateCount(int count) { updateButton_->SetCount(count, skinDir_); }

// Set by the window's own firmware operations or by the device manager's updater.
bool TForm1::UpdatingFirmware() const {
  // True if either this window or the device manager's updater is updating firmware.
  return updatingFirmware_ || (devices_ && devices_->UpdatingFirmware());
}

// ---- Files ----

std::string TForm1::ChooseFirmwareFile(const std::string& filter,
                                       const std::string& defaultExtension) {
  return files_->ChooseFirmwareFile(filter, defaultExtension);
}

bool TForm1::ExportProfileDialog(int profileIndex) {
  device::TClassDevice* dev = CurrentDevice();
  // False when there is no current device.
  return dev && files_->Export(*dev, profileIndex);
}

bool TForm1::ImportProfileDialog(int profileIndex) {
  device::TClassDevice* dev = CurrentDevice();
  if (!dev || !files_->Import(*dev, profileIndex)) return false;
  // After an import, the current profile is selected again and the profile menu names are
  // refreshed.
  dev->SelectProfile(dev->currentProfile);
  RefreshProfileMenu();
  return true;
}

}  // namespace ui
