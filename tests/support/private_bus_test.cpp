// The private bus that D-Bus tests start for themselves.
#include "tests/support/private_bus.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <filesystem>

namespace {

// Parameterised by role, so the same checks run on a bus configured as session and as system.
class PrivateBusTest : public ::testing::TestWithParam<PrivateBus::Role> {};

TEST_P(PrivateBusTest, ClientsMeetOnItAndStopLeavesNothing) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  PrivateBus bus(PrivateBus::Options{GetParam(), {}, {}});
  START_PRIVATE_BUS_OR_SKIP(bus);
  ASSERT_NE(bus.Address().find("unix:path=/tmp/ztbus"), std::string::npos) << bus.Address();
  // "unix:path=" is ten characters, so this takes the path up to the first comma. For
  // "unix:path=/tmp/ztbusAB/bus,guid=1" it gives "/tmp/ztbusAB/bus".
  const std::filesystem::path socket =
      bus.Address().substr(10, bus.Address().find(',') - 10);
  EXPECT_TRUE(std::filesystem::exists(socket)) << socket;

  {
    // Two named connections, so the second can observe what the first registered through the bus
    // itself.
    QDBusConnection owner = QDBusConnection::connectToBus(
        QString::fromStdString(bus.Address()), "owner");
    QDBusConnection other = QDBusConnection::connectToBus(
        QString::fromStdString(bus.Address()), "other");
    ASSERT_TRUE(owner.isConnected()) << owner.lastError().message().toStdString();
    // Any name may be owned: the bus plays logind as well as the desktop's session bus.
    ASSERT_TRUE(owner.registerService("org.freedesktop.login1"));
    const QDBusReply<bool> seen =
        other.interface()->isServiceRegistered("org.freedesktop.login1");
    ASSERT_TRUE(seen.isValid());
    EXPECT_TRUE(seen.value());
  }
  // The connection objects are gone once the block ends, so the named connections can be dropped
  // before the daemon stops.
  QDBusConnection::disconnectFromBus("owner");
  QDBusConnection::disconnectFromBus("other");

  const pid_t pid = bus.Pid();
  bus.Stop();
  // Stop reaps the daemon, so signal 0 to its pid must now fail.
  EXPECT_EQ(kill(pid, 0), -1) << "the daemon is still there";
  // The socket's parent is the mkdtemp folder, which Stop removes.
  EXPECT_FALSE(std::filesystem::exists(socket.parent_path()));
}

INSTANTIATE_TEST_SUITE_P(Roles, PrivateBusTest,
                         ::testing::Values(PrivateBus::Role::Session, PrivateBus::Role::System),
                         [](const auto& info) {
                           return info.param == PrivateBus::Role::Session ? "Session" : "System";
                         });

TEST(PrivateBus, MakeCurrentSetsTheVariableOfItsRole) {
  PrivateBus session, system(PrivateBus::Options{PrivateBus::Role::System, {}, {}});
  START_PRIVATE_BUS_OR_SKIP(session);
  START_PRIVATE_BUS_OR_SKIP(system);
  // The old value is saved because setenv changes the whole process, and later tests in this
  // binary would otherwise see the private bus.
  const char* oldSession = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string keep = oldSession ? oldSession : "";
  session.MakeCurrent();
  system.MakeCurrent();
  EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), session.Address());
  EXPECT_EQ(std::getenv("DBUS_SYSTEM_BUS_ADDRESS"), system.Address());
  EXPECT_NE(session.Address(), system.Address());
  EXPECT_EQ(system.EnvironmentEntry(), "DBUS_SYSTEM_BUS_ADDRESS=" + system.Address());
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  if (oldSession) setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
  else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(PrivateBus, ABusThatCannotStartSaysWhy) {
  // A missing config file makes dbus-daemon exit without printing an address. Start then finds an
  // empty line, calls Stop, and must leave no pid or address behind.
  PrivateBus bus(PrivateBus::Options{PrivateBus::Role::Session, {}, "/nonexistent/bus.conf"});
  const auto why = bus.Start();
  ASSERT_TRUE(why.has_value());
  EXPECT_NE(why->find("dbus-daemon"), std::string::npos);
  EXPECT_TRUE(bus.Address().empty());
  EXPECT_EQ(bus.Pid(), 0);
}

}  // namespace
