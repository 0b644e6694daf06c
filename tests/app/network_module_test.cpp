// The program's network parts come from the module built beside it, loaded with the first
// transfer: a client and its transfers cost nothing before, and without the module a transfer
// ends as failed on the event loop instead of crashing or hanging.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <optional>

#include "app/network/module_http_client.h"
#include "common/paths.h"
#include "sim/update_server/update_site.h"
#include "tests/support/process_maps.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

using app::ModuleHttpClient;

class NetworkModuleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "network_module_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  // The test runs from tests/; the module is found in the resource folder, the build's bin/.
  void SetUp() override {
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    ASSERT_TRUE(bin) << "ZENTAK_BIN_DIR names the folder of the built program";
    paths::SetRoots(bin, data.path());
  }

  TempDir data;
};

TEST_F(NetworkModuleTest, LoadsWithTheFirstTransferAndServesAndFetchesThroughIt) {
  ModuleHttpClient client;
  std::unique_ptr<platform::HttpTransfer> transfer = client.NewTransfer();
  EXPECT_FALSE(transfer->Running());
  EXPECT_FALSE(MappedHere(app::kNetworkModuleFile)) << "loaded before any transfer started";

  const app::NetworkModule* module = app::LoadNetworkModule();
  ASSERT_TRUE(module);
  EXPECT_TRUE(MappedHere(app::kNetworkModuleFile));
  sim::UpdateSite site;
  site.Put(sim::UpdateSite::kFolder, "notes.txt", "release notes");
  std::unique_ptr<app::LocalUpdateServer> server = module->newUpdateServer(site);
  ASSERT_TRUE(server->Start());

  std::optional<platform::HttpOutcome> outcome;
  std::string body;
  platform::HttpTransfer::Handlers handlers;
  handlers.onData = [&](std::string_view data) {
    body.append(data);
    return true;
  };
  handlers.onFinished = [&](const platform::HttpOutcome& o) { outcome = o; };
  transfer->Start("http://" + server->HostName() + sim::UpdateSite::kFolder + "notes.txt",
                  handlers);
  EXPECT_TRUE(transfer->Running());
  ASSERT_TRUE(test_wait::WaitUntil([&] { return outcome.has_value(); }));
  EXPECT_TRUE(outcome->ok) << outcome->error;
  EXPECT_EQ(body, "release notes");
  EXPECT_FALSE(transfer->Running());
}

TEST_F(NetworkModuleTest, WithoutTheModuleATransferFailsOnTheEventLoopSayingWhy) {
  ModuleHttpClient client("JEDI-VCL", [] { return static_cast<const app::NetworkModule*>(nullptr); });
  std::unique_ptr<platform::HttpTransfer> transfer = client.NewTransfer();
  int ended = 0;
  platform::HttpOutcome outcome;
  outcome.ok = true;
  platform::HttpTransfer::Handlers handlers;
  handlers.onFinished = [&](const platform::HttpOutcome& o) {
    ++ended;
    outcome = o;
  };
  transfer->Start("http://127.0.0.1:9/", handlers);
  EXPECT_EQ(ended, 0) << "ended inside Start";
  EXPECT_TRUE(transfer->Running());
  ASSERT_TRUE(test_wait::WaitUntil([&] { return ended == 1; }));
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.error.find("network module"), std::string::npos) << outcome.error;
  EXPECT_FALSE(transfer->Running());

  // Stopped before the event loop ran, it ends without a word.
  transfer->Start("http://127.0.0.1:9/", handlers);
  transfer->Stop();
  // A zero timer started now runs after the refusal would have.
  bool later = false;
  QTimer::singleShot(0, [&] { later = true; });
  ASSERT_TRUE(test_wait::WaitUntil([&] { return later; }));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(transfer->Running());
}

}  // namespace
