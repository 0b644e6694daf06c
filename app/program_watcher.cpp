/*
 * Turns window-creation reports from the window watcher into posted profile switches. A report
 * about another process's window is mapped to that program's path. Every profile of every device
 * is tested against the path, and each match is posted as a message. The posted task reaches the
 * watcher only through a weak pointer, so a switch that runs after destruction does nothing.
 */
#include "app/program_watcher.h"

#include <unistd.h>

#include "common/utf16.h"
#include "platform/window_watch/process_program.h"

namespace app {

ProgramWatcher::ProgramWatcher(device::DeviceManager& devices, device::MainWindowPort& window,
                               platform::Pump& pump, platform::WindowWatcher* windows,
                               ProgramLookup lookup)
    : devices_(devices),
      window_(window),
      pump_(pump),
      windows_(windows),
      lookup_(lookup ? std::move(lookup) : ProgramLookup(platform::ProgramOfProcess)),
      ownWindow_(reinterpret_cast<std::uintptr_t>(this)),
      self_(std::make_shared<ProgramWatcher*>(this)) {
  if (windows_)
    windows_->SetHandler(
        [this](int eventCode, platform::WindowId window) { OnShellWindowEvent(eventCode, window); });
}

ProgramWatcher::~ProgramWatcher() {
  *self_ = nullptr;
  if (windows_) {
    windows_->Deactivate();
    windows_->SetHandler({});
  }
}

void ProgramWatcher::SetWatcherActive(bool active, bool remember) {
  if (remember) wanted_ = active;
  if (!windows_) return;
  // Activating when not wanted does nothing, and it does not stop a running watcher either.
  if (active && wanted_)
    windows_->Activate();
  else if (!active)
    windows_->Deactivate();
}

void ProgramWatcher::OnShellWindowEvent(int eventCode, platform::WindowId window) {
  if (eventCode != platform::kShellWindowCreated && eventCode != platform::kShellWindowDestroyed)
    return;
  if (!windows_) return;
  const std::optional<pid_t> owner = windows_->OwnerProcess(window);
  // Our own windows (the main window and every pop-up) never switch anything.
  if (!owner || *owner == getpid()) return;
  const std::optional<std::filesystem::path> program = lookup_(*owner);
  if (!program) return;
  const std::u16string path = utf16::FromUtf8(program->native());
  if (path.size() < 2) return;
  // A closed window switches nothing: the profile stays where the program left it.
  if (eventCode != platform::kShellWindowCreated) return;

  for (int d = 0; d < devices_.DeviceCount(); ++d) {
    const device::TClassDevice* device = devices_.DeviceAt(d);
    if (!device) continue;
    for (int p = 0; p < device::kProfileCount; ++p) {
      // A negative result means no match. Each match posts its own message, so when two profiles
      // of one device match, both run in order and the later one stays selected.
      if (device->ProfileMatchesApplication(p, path) < 0) continue;
      const std::uint32_t wParam = ProfileSwitchWParam(d, p);
      const std::uintptr_t lParam = ownWindow_;
      pump_.Post([self = std::weak_ptr<ProgramWatcher*>(self_), wParam, lParam] {
        if (auto watcher = self.lock(); watcher && *watcher)
          (*watcher)->OnProfileSwitchMessage(wParam, lParam);
      });
    }
  }
}

void ProgramWatcher::OnProfileSwitchMessage(std::uint32_t wParam, std::uintptr_t lParam) {
  const int deviceIndex = int(wParam >> 8 & 0xff);
  const int profile = int(wParam & 0xff);
  // Example: device 1 with profile 3 gives wParam 0x0103, which is read back here as 1 and 3. The
  // device list may have shrunk before the message runs, hence the bounds check.
  if (deviceIndex >= devices_.DeviceCount() || profile >= device::kProfileCount ||
      lParam != ownWindow_)
    return;
  device::TClassDevice* device = devices_.DeviceAt(deviceIndex);
  if (!device) return;
  device->SelectProfile(profile);
  window_.RefreshProfileMenu();
  device->CommitProfile(false);
  devices_.SendTickReports(deviceIndex);
}

}  // namespace app
