#pragma once
// The update window as the main window reaches it: its update button and the automatic hint open
// it, the tray's "Check for online updates" and every device change start a check.
#include <functional>
#include <string>

#include "ui/pop_up_ports.h"
#include "update/window/update_window.h"

namespace update {

class UpdateWindowPortImpl : public ui::UpdateWindowPort {
 public:
  UpdateWindowPortImpl(TFormUpdate& form, OnlineUpdate& update, device::MainWindowPort& window)
      : form_(form), update_(update), window_(window) {}

  void OpenByHand() override { form_.Run(false); }
  void OpenAutomatically() override { form_.Run(true); }
  bool IsShowing() const override { return form_.isVisible(); }
  // Without a server the user is told so; nothing is requested.
  void CheckForUpdates() override;
  bool UpdateOffered() const override { return update_.AvailableCount() > 0; }
  void RecheckFirmwareOffer() override { update_.CheckForUpdates(); }
  void Close() override;

 private:
  TFormUpdate& form_;
  OnlineUpdate& update_;
  device::MainWindowPort& window_;
};

}  // namespace update
