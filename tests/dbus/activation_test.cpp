// D-Bus activation: a caller asking for the program's name starts it, hidden, when it is not
// running; it ends when asked and leaves nothing behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dbus/bus_names.h"
#include "tests/support/driver_process.h"
#include "tests/support/private_bus.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Folder of the built programs, from ZENTAK_BIN_DIR; empty when unset, which skips the test, or
// fails it under CI.
fs::path BinDir() {
  const char* dir = std::getenv("ZENTAK_BIN_DIR");
  return dir ? dir : "";
}

struct CtlResult {
  int exitCode = -1;
  std::string out, err;
};
// Runs zentakctl from that folder for up to 30 seconds; on timeout the child is killed and the
// default CtlResult, exit code -1 with empty output, is returned.
CtlResult Ctl(const QStringList& args) {
  QProcess process;
  process.start(QString::fromStdString((BinDir() / "zentakctl").string()), args);
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(5000);
    return {};
  }
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

// Blocks until `pid` exits or the deadline passes.
bool WaitForExit(pid_t pid, int timeoutMs) {
  // The pidfd polls readable once the process ends; ESRCH from pidfd_open means the process is
  // already gone, which counts as exited.
  const int fd = int(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  pollfd p{fd, POLLIN, 0};
  // poll returns 0 on timeout and -1 on error, both reported as not gone.
  const bool gone = poll(&p, 1, timeoutMs) > 0;
  close(fd);
  return gone;
}

TEST(Activation, AskingForTheNameStartsTheProgramHiddenAndQuitEndsIt) {
  if (BinDir().empty()) SKIP_OR_FAIL_UNDER_CI("no build");
  LinkSandbox sandbox;  // the started program's folders
  // The service file goes in a folder the private bus is given to search, so a call to the name
  // starts this build's program with Hide Simulate.
  const fs::path services = sandbox.Root() / "services";
  // The installed file names the installed program; this one the build's, with the emulated
  // devices.
  TempDir::Write(services / "io.zentak.GamingIntegration.service",
                 "[D-BUS Service]\nName=io.zentak.GamingIntegration\nExec=" +
                     (BinDir() / "zentak").string() + " Hide Simulate\n");
  // Set before the private bus starts, for the build's resources, no simulated update offers and
  // Qt without a display.
  setenv("ZENTAK_RESOURCE_ROOT", BinDir().c_str(), 1);
  setenv("ZENTAK_SIMULATE_UPDATES", "off", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  PrivateBus bus(PrivateBus::Options{PrivateBus::Role::Session, {services}, {}});
  START_PRIVATE_BUS_OR_SKIP(bus);
  bus.MakeCurrent();
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  QDBusConnection client = QDBusConnection::sessionBus();
  ASSERT_TRUE(client.isConnected());
  // The name must not be owned yet, or the test could not tell that the bus started the program.
  ASSERT_FALSE(client.interface()->isServiceRegistered(zentak_dbus::kServiceName).value());

  // This is the first call to the name, so the bus starts the program to answer it; its emulated
  // devices put a mouse in the listing.
  const CtlResult list = Ctl({"list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("mouse"), std::string::npos) << list.out;
  // The pid is read while the program still owns the name, so the process can be watched after it
  // drops the name.
  const uint pid = client.interface()->servicePid(zentak_dbus::kServiceName).value();
  ASSERT_GT(pid, 0u);
  // The started program runs on the folders the bus passed on.
  EXPECT_TRUE(fs::exists(sandbox.Root() / "data" / "main_config.ini"));

  QDBusServiceWatcher watcher(zentak_dbus::kServiceName, client,
                              QDBusServiceWatcher::WatchForUnregistration);
  QEventLoop loop;
  bool gone = false;
  QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, [&] {
    gone = true;
    loop.quit();
  });
  // A 20 second timer ends the loop if the name never goes away.
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  const CtlResult quit = Ctl({"quit"});
  EXPECT_EQ(quit.exitCode, 0) << quit.err;
  // Skipped when gone is already true, since quit called before exec does not end a later exec,
  // which would then wait for the timer.
  if (!gone) loop.exec();
  EXPECT_TRUE(gone) << "the program kept its name";
  const bool exited = WaitForExit(pid_t(pid), 20000);
  // A program that outlives the wait is killed so it does not keep running after the test.
  if (!exited) kill(pid_t(pid), SIGKILL);
  EXPECT_TRUE(exited) << "the program did not end";
}

}  // namespace
