// The running instance's socket and a later start's requests, on the real Qt event loop.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstring>
#include <vector>

#include "app/instance_client.h"
#include "app/instance_server.h"
#include "app/running_process.h"
#include "platform/qt_pump.h"
#include "tests/support/temp_dir.h"

using namespace app;

namespace {

class InstanceChannelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "instance_channel_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  void SetUp() override { ASSERT_TRUE(server.Listen(socket)); }

  // Sends raw bytes as a peer would, then ends its side.
  void SendRaw(const std::vector<std::uint8_t>& bytes) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, socket.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    if (!bytes.empty()) {
      ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    ::close(fd);
  }
  // Lets the server take everything that is queued.
  void Settle() { pump.Sleep(50); }

  TempDir dir;
  std::filesystem::path socket = dir / "instance.sock";
  std::vector<InstanceRequest> received;
  InstanceServer server{[this](InstanceRequest r) { received.push_back(r); }};
  platform::QtPump pump;
};

}  // namespace

TEST_F(InstanceChannelTest, RequestsArriveAndTheReceiverIsThisProcess) {
  std::unique_ptr<RunningProcess> receiver;
  ASSERT_TRUE(SendInstanceRequest(socket, InstanceRequest::CloseAndDelete, &receiver));
  ASSERT_TRUE(receiver);
  EXPECT_EQ(receiver->Pid(), ::getpid());
  EXPECT_FALSE(receiver->HasEnded());
  ASSERT_TRUE(SendInstanceRequest(socket, InstanceRequest::Show));
  EXPECT_TRUE(pump.WaitFor([&] { return received.size() == 2; }, 5000));
  EXPECT_EQ(received, (std::vector{InstanceRequest::CloseAndDelete, InstanceRequest::Show}));
}

// "Destroy" counts its wait for the instance's end from the moment the instance read the request:
// delivery returns once the request is handled, and gives up on a listener that never reads.
TEST_F(InstanceChannelTest, DeliveryWaitsUntilTheInstanceHasTakenTheRequest) {
  std::unique_ptr<RunningProcess> receiver;
  ASSERT_TRUE(DeliverInstanceRequest(pump, socket, InstanceRequest::Close, &receiver, 5000));
  EXPECT_EQ(received, std::vector{InstanceRequest::Close});
  ASSERT_TRUE(receiver);
  EXPECT_EQ(receiver->Pid(), ::getpid());

  // A listener that is alive but never reads (an instance hung while starting): the request is
  // queued, and delivery ends at its deadline, still reporting the receiver.
  server.Close();
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, socket.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  receiver.reset();
  EXPECT_TRUE(DeliverInstanceRequest(pump, socket, InstanceRequest::Close, &receiver, 300));
  EXPECT_TRUE(receiver);
  EXPECT_EQ(received.size(), 1u);
  ::close(fd);
}

TEST_F(InstanceChannelTest, ForgedPartialAndOversizedMessagesAreIgnored) {
  InstanceMessage forged = EncodeInstanceMessage(kCloseMessage, kCloseCode, kInstanceTag ^ 1);
  InstanceMessage valid = EncodeInstanceRequest(InstanceRequest::Close);
  std::vector<std::uint8_t> doubled(valid.begin(), valid.end());
  doubled.insert(doubled.end(), valid.begin(), valid.end());
  SendRaw({forged.begin(), forged.end()});
  SendRaw({valid.begin(), valid.end() - 1});
  SendRaw(doubled);
  SendRaw({});
  Settle();
  EXPECT_TRUE(received.empty());
  // The server still serves well-formed requests afterwards.
  SendRaw({valid.begin(), valid.end()});
  EXPECT_TRUE(pump.WaitFor([&] { return received.size() == 1; }, 5000));
}

TEST_F(InstanceChannelTest, NoInstanceMeansNoDelivery) {
  server.Close();
  EXPECT_FALSE(std::filesystem::exists(socket));
  EXPECT_FALSE(SendInstanceRequest(socket, InstanceRequest::Show));
  // A socket file nobody listens on (as a killed instance leaves it) is no instance either.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, socket.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);  // never listens
  EXPECT_FALSE(SendInstanceRequest(socket, InstanceRequest::Show));
  ::close(fd);
}

TEST_F(InstanceChannelTest, AProcessThatDoesNotEndIsWaitedForThenTerminated) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (;;) ::pause();
  }
  std::unique_ptr<RunningProcess> process = RunningProcess::Open(child);
  ASSERT_TRUE(process);
  EXPECT_TRUE(KivWindow_IsProcessExist(pump, process.get(), 100));  // still runs
  ASSERT_TRUE(process->Terminate());
  EXPECT_FALSE(KivWindow_IsProcessExist(pump, process.get(), 5000));  // ended
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_FALSE(KivWindow_IsProcessExist(pump, nullptr, 5000));
}
