#pragma once
// The online update in the program: the HTTP client, the update engine that tells the main window
// how many updates there are, and the update window behind the window's update button, tray entry
// and automatic hint. Under "Simulate" the check reads the emulated update server on 127.0.0.1
// instead of the configured one. Both the client and the emulated server come from the network
// module, loaded when the first transfer starts. Built into the program with the entry point.
#include <memory>

#include "app/application.h"
#include "app/network/module_http_client.h"
#include "ui/language/language_tables.h"
#include "ui/main/main_window.h"
#include "update/online_update.h"
#include "update/window/update_window.h"
#include "update/window/update_window_port.h"

namespace sim {
class UpdateSite;
}  // namespace sim

namespace app {

class UpdateLink {
 public:
  UpdateLink(ui::TForm1& window, Application& program, const language::LanguageTables& languages,
             platform::Pump& pump);
  ~UpdateLink();
  UpdateLink(const UpdateLink&) = delete;
  UpdateLink& operator=(const UpdateLink&) = delete;

  ui::UpdateWindowPort& Port() { return port_; }
  update::OnlineUpdate& Engine() { return update_; }

  // The late start-up check. The server is read from the configuration now, after start-up made
  // it from its factory copy; under "Simulate" the emulated server starts and stands in for it.
  // Without a server nothing is requested, now or later.
  void StartCheck();

 private:
  void StartEmulatedServer();

  const CommandLine words_;
  platform::Pump& pump_;
  std::unique_ptr<sim::UpdateSite> site_;
  std::unique_ptr<LocalUpdateServer> server_;
  ModuleHttpClient http_;
  update::OnlineUpdate update_;
  update::TFormUpdate form_;
  update::UpdateWindowPortImpl port_;
};

}  // namespace app
