// The program's link against the reference driver process, over real sockets.
#include "driver_link/driver_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstring>

#include "common/bytes.h"
#include "platform/local_socket.h"
#include "platform/qt_pump.h"
#include "tests/support/driver_process.h"

using namespace driver_link;

namespace {

constexpr std::uint8_t kAddress = 0x32;

class DriverLinkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "driver_link_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  // A link that never starts a driver of its own unless told which program to use.
  std::unique_ptr<DriverLink> MakeLink(std::filesystem::path program = "/nonexistent/driver") {
    DriverLinkOptions options;
    options.runtimeDir = sandbox.RuntimeDir();
    options.driverProgram = std::move(program);
    return std::make_unique<DriverLink>(pump, options);
  }

  std::unique_ptr<DriverLink> LinkToRunningDriver() {
    EXPECT_TRUE(sandbox.StartDriver());
    EXPECT_TRUE(sandbox.WaitDriverListening());
    auto link = MakeLink();
    EXPECT_TRUE(link->StartDriverLink());
    return link;
  }

  // A peer of ours that is not the driver, on the program's endpoint.
  std::unique_ptr<platform::LocalStream> Visitor(DriverLink& link) {
    return platform::LocalStream::Connect(link.SocketPath(kProgramSocketName));
  }

  static void SendFrame(platform::LocalStream& to, FrameKind kind, std::uint32_t a,
                        std::uint32_t b, std::vector<std::uint8_t> payload = {}) {
    Frame frame;
    frame.kind = kind;
    frame.a = a;
    frame.b = b;
    frame.payload = std::move(payload);
    ASSERT_TRUE(to.Send(EncodeFrame(frame)));
  }

  static std::vector<std::uint8_t> U32s(std::initializer_list<std::uint32_t> values) {
    std::vector<std::uint8_t> out;
    for (auto v : values) {
      std::uint8_t b[4];
      bytes::PutU32(b, v);
      out.insert(out.end(), b, b + 4);
    }
    return out;
  }

  LinkSandbox sandbox;
  platform::QtPump pump;
};

TEST_F(DriverLinkTest, StartsTheDriverConnectsAnswersRequestsAndEndsItOnShutDown) {
  auto link = MakeLink(LinkSandbox::DriverProgram());
  ASSERT_TRUE(link->StartDriverLink());
  EXPECT_TRUE(link->StartedHere());
  EXPECT_NE(link->DriverWindow(), 0u);
  EXPECT_NE(link->DriverWindow(), link->OwnWindow());
  const int driverPid = link->DriverPid();
  ASSERT_TRUE(ProcessAlive(driverPid));

  // Request 1: the configured headset is known, another is not.
  EXPECT_EQ(link->DriverRequest(1, U32s({0x5A501209})), 0);
  EXPECT_NE(link->DriverRequest(1, U32s({0x00011209})), 0);
  EXPECT_TRUE(link->WaitDriverKnowsIds(0x1209, 0x5A50));

  // Volumes: master keeps the balance, left and right apart, read back through reply 33.
  EXPECT_EQ(link->DriverRequest(34, U32s({30, 60})), 0);
  EXPECT_EQ(link->DriverRequest(33, {}), 0);
  EXPECT_EQ(link->ValueReply()[0], 30);
  EXPECT_EQ(link->ValueReply()[1], 60);
  EXPECT_EQ(link->DriverRequest(32, U32s({80})), 0);
  EXPECT_EQ(link->DriverRequest(36, {}), 0);
  EXPECT_EQ(link->ValueReply()[0], 80);
  EXPECT_EQ(link->DriverRequest(33, {}), 0);
  EXPECT_EQ(link->ValueReply()[0], 40);
  EXPECT_EQ(link->DriverRequest(35, U32s({1})), 0);
  EXPECT_EQ(link->DriverRequest(37, {}), 0);
  EXPECT_EQ(link->ValueReply()[0], 1);
  EXPECT_EQ(link->DriverRequest(17, U32s({12})), 0);
  EXPECT_EQ(link->DriverRequest(18, {}), 0);
  EXPECT_EQ(link->ValueReply()[0], 12);

  // Light commands: a colour written, the block read back with its checksum.
  const std::uint8_t colour[] = {1, 2, 3};
  EXPECT_EQ(link->DriverWrite(kAddress, 0x04, colour, 20, 0), 0);
  std::uint8_t block[7] = {};
  ASSERT_EQ(link->DriverRead(kAddress, 0x02, block, 20, 0), 0);
  const std::uint16_t sum = 0x8032 + 0x32 + 0x01 + 1 + 2 + 3;
  const std::uint8_t expected[7] = {0x32, 0x01, 1, 2, 3, std::uint8_t(sum), std::uint8_t(sum >> 8)};
  EXPECT_EQ(0, std::memcmp(block, expected, 7));

  // A read of 2 bytes returns bytes 2 and 3 of the reply record.
  std::uint8_t ident[2] = {};
  ASSERT_EQ(link->DriverRead(kAddress, 0x80, ident, 20, 0), 0);
  EXPECT_EQ(ident[0], link->ReadReply()[2]);
  EXPECT_EQ(ident[1], link->ReadReply()[3]);
  EXPECT_EQ(bytes::GetU16(ident), 0x5A50);
  EXPECT_EQ(link->ReadReply()[0], kAddress);
  EXPECT_EQ(link->ReadReply()[1], 0x80);
  EXPECT_EQ(bytes::GetU32(&link->ReadReply()[260]), 2u);

  // More than 256 bytes fail before anything is sent; unknown registers fail in the driver.
  std::vector<std::uint8_t> tooLong(257, 0);
  EXPECT_EQ(link->DriverWrite(kAddress, 0x02, tooLong, 20, 0), -1);
  EXPECT_EQ(link->DriverRead(kAddress, 0x02, tooLong, 20, 0), -1);
  EXPECT_GT(link->DriverWrite(kAddress, 0x55, colour, 20, 0), 0);

  // Shut-down ends the driver that we started.
  link->StopDriverLink();
  EXPECT_FALSE(link->Connected());
  EXPECT_EQ(link->DriverRequest(36, {}), -1);
  // Nothing wakes the pump when another process ends: look again every 20 ms.
  auto poll = pump.StartTimer(20, [] {});
  EXPECT_TRUE(pump.WaitFor([&] { return !ProcessAlive(driverPid); }, 5000));
  pump.StopTimer(poll);
  if (ProcessAlive(driverPid)) ::kill(driverPid, SIGKILL);
}

TEST_F(DriverLinkTest, ADriverThatDisappearsMakesEveryRequestFail) {
  auto link = LinkToRunningDriver();
  ASSERT_TRUE(link->Connected());
  EXPECT_FALSE(link->StartedHere());
  EXPECT_EQ(link->DriverRequest(36, {}), 0);

  sandbox.KillDriver();
  EXPECT_EQ(link->DriverRequest(36, {}), -1);
  EXPECT_FALSE(link->Connected());
  std::uint8_t buffer[2];
  EXPECT_EQ(link->DriverRead(kAddress, 0x80, buffer, 20, 0), -1);
  EXPECT_EQ(link->DriverWrite(kAddress, 0x99, std::vector<std::uint8_t>{0x32}, 20, 0), -1);
  EXPECT_FALSE(link->WaitDriverKnowsIds(0x1209, 0x5A50));
}

TEST_F(DriverLinkTest, AStalledDriverHoldsTheIdentificationWaitOnlyWithinItsLimit) {
  ASSERT_TRUE(sandbox.StartDriver());
  ASSERT_TRUE(sandbox.WaitDriverListening());
  DriverLinkOptions options;
  options.runtimeDir = sandbox.RuntimeDir();
  options.driverProgram = "/nonexistent/driver";
  options.requestTimeoutMs = 100;
  options.knowsDeviceLimitMs = 600;
  DriverLink link(pump, options);
  ASSERT_TRUE(link.StartDriverLink());
  ASSERT_TRUE(link.WaitDriverKnowsIds(0x1209, 0x5A50));

  // The driver stops answering but stays connected: each request times out. The wait asks
  // whether the headset is still plugged in before each try, which counts the tries.
  ASSERT_EQ(::kill(pid_t(sandbox.DriverPid()), SIGSTOP), 0);
  int tries = 0;
  EXPECT_FALSE(link.WaitDriverKnowsIds(0x1209, 0x5A50, [&] {
    ++tries;
    return true;
  }));
  ::kill(pid_t(sandbox.DriverPid()), SIGCONT);
  // Each try lasts its 100 ms time-out and the pause after it, so a 600 ms limit allows six;
  // without the limit it would be 500 tries, almost a minute.
  EXPECT_GE(tries, 1);
  EXPECT_LE(tries, 7);
}

TEST_F(DriverLinkTest, OnlyTheLinkedDriverIsHeard) {
  auto link = LinkToRunningDriver();
  ASSERT_TRUE(link->Connected());
  std::uint8_t ident[2];
  ASSERT_EQ(link->DriverRead(kAddress, 0x80, ident, 20, 0), 0);
  const auto replyBefore = link->ReadReply();
  const std::uint32_t driverWindow = link->DriverWindow();

  // Another peer of the same user forges replies in the driver's name and announces itself.
  auto visitor = Visitor(*link);
  ASSERT_TRUE(visitor);
  SendFrame(*visitor, FrameKind::CopyData, driverWindow, kReadReplyCode,
            std::vector<std::uint8_t>(272, 0xEE));
  SendFrame(*visitor, FrameKind::CopyData, driverWindow, kValueReplyCode, U32s({99, 99}));
  SendFrame(*visitor, FrameKind::Link, kConnected, 0x1234);
  SendFrame(*visitor, FrameKind::Link, kRefused, 0x1234);
  pump.Sleep(100);

  EXPECT_EQ(link->ReadReply(), replyBefore);
  EXPECT_NE(link->ValueReply()[0], 99);
  EXPECT_TRUE(link->Connected());
  EXPECT_EQ(link->DriverWindow(), driverWindow);
  EXPECT_EQ(link->DriverRequest(36, {}), 0);
}

TEST_F(DriverLinkTest, ALateDriverAnnouncesItselfButNotInOurOwnName) {
  auto link = MakeLink();
  EXPECT_FALSE(link->StartDriverLink());  // 30 attempts, nobody there
  EXPECT_EQ(link->DriverRequest(36, {}), -1);

  // A notification naming the program's own window is nobody's.
  auto visitor = Visitor(*link);
  ASSERT_TRUE(visitor);
  SendFrame(*visitor, FrameKind::Link, kConnected, link->OwnWindow());
  pump.Sleep(100);
  EXPECT_FALSE(link->Connected());

  // The driver, started now, finds the waiting program and links with it.
  ASSERT_TRUE(sandbox.StartDriver());
  ASSERT_TRUE(pump.WaitFor([&] { return link->Connected(); }, 5000));
  EXPECT_EQ(link->DriverRequest(1, U32s({0x5A501209})), 0);
}

// The program's pump, counting the waits that ran to their deadline.
class DeadlineCountingPump : public platform::Pump {
 public:
  explicit DeadlineCountingPump(platform::Pump& inner) : inner_(inner) {}
  platform::Tick Now() const override { return inner_.Now(); }
  void ProcessMessages() override { inner_.ProcessMessages(); }
  bool WaitFor(const std::function<bool()>& done, platform::Tick timeoutMs) override {
    const bool met = inner_.WaitFor(done, timeoutMs);
    if (!met) ++expired;
    return met;
  }
  TimerId StartTimer(platform::Tick ms, Task task, bool repeat) override {
    return inner_.StartTimer(ms, std::move(task), repeat);
  }
  TimerId StartTimerAt(platform::Tick due, Task task) override {
    return inner_.StartTimerAt(due, std::move(task));
  }
  void StopTimer(TimerId id) override { inner_.StopTimer(id); }
  void Post(Task task) override { inner_.Post(std::move(task)); }
  void Run() override { inner_.Run(); }

  int expired = 0;

 private:
  platform::Pump& inner_;
};

TEST_F(DriverLinkTest, ADriverAnnouncingItselfEndsTheConnectPauseAtOnce) {
  DeadlineCountingPump counting(pump);
  DriverLinkOptions options;
  options.runtimeDir = sandbox.RuntimeDir();
  options.driverProgram = "/nonexistent/driver";
  DriverLink link(counting, options);
  // The driver comes up while the link waits for it and announces itself on the program's
  // endpoint, as a started driver does.
  std::unique_ptr<platform::LocalStream> driver;
  pump.Post([&] {
    driver = Visitor(link);
    ASSERT_TRUE(driver);
    SendFrame(*driver, FrameKind::Link, kConnected, 0x4711);
  });
  ASSERT_TRUE(link.StartDriverLink());
  EXPECT_EQ(link.DriverWindow(), 0x4711u);
  // Linked within the first pause: no pause ran out its 100 ms first.
  EXPECT_EQ(counting.expired, 0);
}

TEST_F(DriverLinkTest, ADriverStartedThroughTheLauncherIsNotEndedOnShutDown) {
  // The launcher: takes the 780-byte record and starts what it names.
  platform::LocalServer launcher;
  std::vector<std::uint8_t> record;
  std::unique_ptr<platform::LocalStream> client;
  ASSERT_TRUE(launcher.Listen(sandbox.RuntimeDir() / kLauncherSocketName,
                              [&](std::unique_ptr<platform::LocalStream> stream) {
                                client = std::move(stream);
                                client->SetHandlers(
                                    [&](std::span<const std::uint8_t> data) {
                                      record.insert(record.end(), data.begin(), data.end());
                                      if (record.size() == sizeof(LauncherRecord))
                                        sandbox.StartDriver();
                                    },
                                    {});
                              }));
  auto link = MakeLink(LinkSandbox::DriverProgram());
  ASSERT_TRUE(link->LauncherPresent());
  ASSERT_TRUE(link->StartDriverLink());
  EXPECT_FALSE(link->StartedHere());

  ASSERT_EQ(record.size(), 780u);
  LauncherRecord fields;
  std::memcpy(&fields, record.data(), sizeof fields);
  EXPECT_STREQ(fields.fileName, "ProjectAudioDriver");
  EXPECT_EQ(std::string(fields.folder), LinkSandbox::BinDir().string());
  EXPECT_STREQ(fields.parameters, "");
  // Every field is zero-filled after its text.
  for (std::size_t i = std::strlen(fields.fileName); i < kLauncherFieldSize; ++i)
    EXPECT_EQ(fields.fileName[i], 0);

  const qint64 driverPid = sandbox.DriverPid();
  link->StopDriverLink();
  pump.Sleep(300);  // a "Destroy" started by mistake would have ended the driver by now
  EXPECT_TRUE(ProcessAlive(int(driverPid)));
  EXPECT_EQ(sandbox.Driver().state(), QProcess::Running);

  // A path whose fields do not fit is not handed to the launcher at all.
  record.clear();
  EXPECT_FALSE(link->LaunchThroughService("/" + std::string(300, 'x') + "/driver", ""));
  pump.Sleep(50);
  EXPECT_TRUE(record.empty());
}

TEST_F(DriverLinkTest, WithoutLauncherNoLauncherIsFound) {
  auto link = MakeLink();
  EXPECT_FALSE(link->LauncherPresent());
  EXPECT_FALSE(link->LaunchThroughService(LinkSandbox::DriverProgram(), ""));
}

TEST(LinkProtocol, FramesAreLittleEndianAndABrokenStreamIsRefused) {
  Frame frame;
  frame.kind = FrameKind::CopyData;
  frame.seq = 0x01020304;
  frame.a = 0xA1B2C3D4;
  frame.b = 33;
  frame.payload = {9, 8};
  const std::vector<std::uint8_t> expected = {2, 0, 0, 0, 4, 3, 2, 1, 0xD4, 0xC3, 0xB2,
                                              0xA1, 33, 0, 0, 0, 2, 0, 0, 0, 9, 8};
  EXPECT_EQ(EncodeFrame(frame), expected);

  // Split anywhere, the stream gives the same frame back.
  FrameReader reader;
  std::vector<Frame> frames;
  ASSERT_TRUE(reader.Feed({expected.data(), 7}, frames));
  EXPECT_TRUE(frames.empty());
  ASSERT_TRUE(reader.Feed({expected.data() + 7, expected.size() - 7}, frames));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].a, frame.a);
  EXPECT_EQ(frames[0].payload, frame.payload);

  // An unknown kind or an oversized payload ends the stream for good.
  std::vector<std::uint8_t> bad = expected;
  bad[0] = 9;
  FrameReader broken;
  EXPECT_FALSE(broken.Feed(bad, frames));
  EXPECT_FALSE(broken.Feed(expected, frames));
  std::vector<std::uint8_t> huge = expected;
  bytes::PutU32(&huge[16], 1u << 20);
  EXPECT_FALSE(FrameReader().Feed(huge, frames));
}

}  // namespace

namespace {

TEST_F(DriverLinkTest, ADriverWhoseSocketIsGoneEnds) {
  ASSERT_TRUE(sandbox.StartDriver());
  ASSERT_TRUE(sandbox.WaitDriverListening());
  std::filesystem::remove(sandbox.RuntimeDir() / kDriverSocketName);
  EXPECT_TRUE(sandbox.Driver().waitForFinished(5000));
}

// As at the end of a session, when the whole runtime folder goes.
TEST_F(DriverLinkTest, ADriverWhoseRuntimeFolderIsGoneEnds) {
  ASSERT_TRUE(sandbox.StartDriver());
  ASSERT_TRUE(sandbox.WaitDriverListening());
  std::filesystem::remove_all(sandbox.RuntimeDir());
  EXPECT_TRUE(sandbox.Driver().waitForFinished(5000));
}

}  // namespace
