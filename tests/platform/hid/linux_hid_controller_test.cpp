/*
 * Drives LinuxHidController against FakeSource, which stands in for hidraw enumeration, udev
 * events and node opening, while a QtPump runs the controller's work on the test thread. Each test
 * fills nodes and denied, then calls Start to hand over the source and run one pump pass. It then
 * claims devices with CheckOut and plays the device by writing to and reading from the socket end
 * FakeSource keeps. Hot-plug is simulated two ways: Announce queues an event and wakes the event
 * fd, and Disappear closes the device end so the controller's reads end.
 */
#include "platform/hid/linux_hid_controller.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <deque>
#include <map>
#include <set>

#include "platform/qt_pump.h"

namespace {

using platform::HidDevice;
using platform::QtPump;
using platform::hid::HidrawNode;
using platform::hid::HidrawSource;
using platform::hid::LinuxHidController;
using Bytes = std::vector<std::uint8_t>;

// Report 4: 3 data bytes in, 3 out.
const Bytes kNumbered = {0x06, 0x32, 0xFF, 0x0A, 0x32, 0xFF, 0xA1, 0x01, 0x75, 0x08, 0x85,
                         0x04, 0x95, 0x03, 0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};
// No report IDs: 4 data bytes in.
const Bytes kUnnumbered = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08,
                           0x95, 0x04, 0x09, 0x01, 0x81, 0x02, 0xC0};

// Node index n sets both devnode and syspath. Vendor 0FED and version 0x0102 are fixed, and only
// productId and the descriptor vary; tests check these in access problems and Attributes.
HidrawNode Node(int n, std::uint16_t productId, Bytes descriptor) {
  HidrawNode node;
  node.devnode = "/dev/hidraw" + std::to_string(n);
  node.syspath = "/sys/class/hidraw/hidraw" + std::to_string(n);
  node.attributes = {0x0FED, productId, 0x0102};
  node.product = u"Pad";
  node.publishedDescriptor = std::move(descriptor);
  return node;
}

// Nodes as a test lays them out. A node opens as one end of a datagram socket pair, which keeps
// report boundaries as hidraw does; the test plays the device on the other end.
class FakeSource : public HidrawSource {
 public:
  // wake_ is a nonblocking pipe whose read end is the event fd the controller watches, so each
  // byte Announce writes marks events as ready.
  FakeSource() { EXPECT_EQ(::pipe2(wake_, O_NONBLOCK | O_CLOEXEC), 0); }
  ~FakeSource() override {
    for (auto& [node, fd] : device_) ::close(fd);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  std::vector<HidrawNode> Enumerate() override { return nodes; }
  int EventFd() const override { return wake_[0]; }
  // Drains every wake byte first; on the empty nonblocking pipe read returns -1, which ends the
  // loop. It then hands over all queued events at once, so several Announce calls can arrive in a
  // single batch.
  std::vector<Event> ReadEvents() override {
    char bytes[16];
    while (::read(wake_[0], bytes, sizeof bytes) > 0) {
    }
    std::vector<Event> events(queued_.begin(), queued_.end());
    queued_.clear();
    return events;
  }
  std::vector<std::string> Problems() const override { return {}; }
  // Denied nodes fail with EACCES. Other nodes get a SOCK_SEQPACKET pair: the controller gets
  // pair[0] and the test keeps pair[1], and each write arrives as one whole report.
  int Open(const std::string& devnode) override {
    if (denied.count(devnode)) {
      errno = EACCES;
      return -1;
    }
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
      return -1;
    // Reopening a node closes the previous device end, so DeviceEnd always reaches the latest
    // opening and no descriptor is left open.
    if (device_.count(devnode)) ::close(device_[devnode]);
    device_[devnode] = pair[1];
    return pair[0];
  }

  void Announce(bool added, HidrawNode node) {
    queued_.push_back({added, std::move(node)});
    // ASSERT in a void function only returns from it, so a failed wake write fails the test
    // without aborting it.
    ASSERT_EQ(::write(wake_[1], "e", 1), 1);
  }
  // The device's end of the node's last opening.
  int DeviceEnd(const std::string& devnode) { return device_.at(devnode); }
  // Closing the device end makes the controller's end read end-of-file. Erasing it means DeviceEnd
  // on this node then throws, and the destructor does not close it a second time.
  void Disappear(const std::string& devnode) {
    ::close(device_.at(devnode));
    device_.erase(devnode);
  }

  std::vector<HidrawNode> nodes;
  std::set<std::string> denied;

 private:
  int wake_[2];
  std::deque<Event> queued_;
  std::map<std::string, int> device_;
};

class LinuxHidControllerTest : public ::testing::Test {
 protected:
  // Qt needs one QCoreApplication per process and requires its argc and argv to stay valid, hence
  // the statics. The instance is never deleted, so it outlives every test.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "hid_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  // nodes and denied must be set before calling this, since they are copied into the source before
  // the controller exists. source stays a raw view into the object the controller now owns. The
  // ProcessMessages pass lets the first enumeration reach the change handler, which the first test
  // counts as one change.
  void Start() {
    auto owned = std::make_unique<FakeSource>();
    source = owned.get();
    source->nodes = nodes;
    source->denied = denied;
    controller = std::make_unique<LinuxHidController>(pump, std::move(owned));
    controller->SetDeviceChangeHandler([this] { ++changes; });
    controller->SetDeviceDataHandler([this](HidDevice& d, std::uint8_t id, const std::uint8_t* p,
                                            std::size_t n) {
      received.push_back({id, Bytes(p, p + n)});
    });
    pump.ProcessMessages();
  }
  // Returns nullptr when no listed device with that path can be checked out.
  HidDevice* Claim(const std::string& path) {
    return controller->CheckOut([&](HidDevice& d) { return d.Path() == path; });
  }
  // One write on the device end is one report; a short write fails the test.
  void Send(const std::string& devnode, const Bytes& report) {
    ASSERT_EQ(::write(source->DeviceEnd(devnode), report.data(), report.size()),
              ssize_t(report.size()));
  }

  QtPump pump;
  std::vector<HidrawNode> nodes;
  std::set<std::string> denied;
  FakeSource* source = nullptr;
  std::unique_ptr<LinuxHidController> controller;
  int changes = 0;
  std::vector<std::pair<std::uint8_t, Bytes>> received;
};

TEST_F(LinuxHidControllerTest, NodeTheUserMayNotOpenIsListedWithTheFixAndNeverClaimed) {
  nodes = {Node(0, 0x1111, kNumbered), Node(1, 0x2222, kNumbered)};
  denied = {"/dev/hidraw1"};
  Start();
  EXPECT_EQ(changes, 1);  // the first enumeration is announced
  ASSERT_EQ(controller->Devices().size(), 2u);
  HidDevice& locked = *controller->Devices()[1];
  // The 4 is 3 data bytes plus the report ID byte.
  EXPECT_EQ(locked.Caps().inputReportLength, 4);  // from the published descriptor
  const std::string problem = locked.AccessProblem();
  EXPECT_NE(problem.find("/dev/hidraw1"), std::string::npos) << problem;
  EXPECT_NE(problem.find("0FED:2222"), std::string::npos) << problem;
  EXPECT_NE(problem.find("scripts/install-udev-rules.sh"), std::string::npos) << problem;
  EXPECT_EQ(controller->Problems(), std::vector<std::string>{problem});
  EXPECT_TRUE(controller->Devices()[0]->AccessProblem().empty());

  int offered = 0;
  // The denied node is never offered to the predicate, so the single offered call goes to node 0
  // and the result is null.
  EXPECT_EQ(controller->CheckOut([&](HidDevice& d) { return ++offered, d.Path() == "/dev/hidraw1"; }),
            nullptr);
  EXPECT_EQ(offered, 1);  // only the node that opens
}

TEST_F(LinuxHidControllerTest, ReportsTravelBothWaysOnTheUiThread) {
  nodes = {Node(0, 0x1111, kNumbered), Node(1, 0x2222, kUnnumbered)};
  Start();
  HidDevice* numbered = Claim("/dev/hidraw0");
  HidDevice* plain = Claim("/dev/hidraw1");
  ASSERT_TRUE(numbered && plain);
  EXPECT_EQ(numbered->Attributes().version, 0x0102);

  Send("/dev/hidraw0", {4, 0xA, 0xB});  // short: padded to the input length
  Send("/dev/hidraw1", {1, 2, 3, 4});   // no report ID byte on the wire
  // Reports are read asynchronously, so the test pumps until both have arrived or 2000 ms pass.
  ASSERT_TRUE(pump.WaitFor([&] { return received.size() == 2; }, 2000));
  EXPECT_EQ(received[0], (std::pair<std::uint8_t, Bytes>{4, {0xA, 0xB, 0}}));
  EXPECT_EQ(received[1], (std::pair<std::uint8_t, Bytes>{0, {1, 2, 3, 4}}));

  const std::uint8_t out[4] = {4, 7, 8, 9};
  std::size_t written = 0;
  // The 4 written bytes include report ID 4 and arrive unchanged as one packet on the device end.
  ASSERT_TRUE(numbered->WriteOutputReport(out, 4, written));
  EXPECT_EQ(written, 4u);
  std::uint8_t got[16];
  EXPECT_EQ(::read(source->DeviceEnd("/dev/hidraw0"), got, sizeof got), 4);
  EXPECT_EQ(Bytes(got, got + 4), Bytes(out, out + 4));

  controller->CheckIn(numbered);  // released: no more reports, no more writes
  EXPECT_FALSE(numbered->WriteOutputReport(out, 4, written));
}

TEST_F(LinuxHidControllerTest, InterfaceThatDisappearsWhileClaimedEndsItsReadsCleanly) {
  nodes = {Node(0, 0x1111, kNumbered)};
  Start();
  HidDevice* d = Claim("/dev/hidraw0");
  ASSERT_NE(d, nullptr);
  // Reset so that only changes caused by the disappearance are counted.
  changes = 0;
  source->Disappear("/dev/hidraw0");  // reads now end as on a node whose device is gone
  ASSERT_TRUE(pump.WaitFor([&] { return changes == 1; }, 2000));
  EXPECT_FALSE(d->IsPluggedIn());
  EXPECT_TRUE(d->IsCheckedOut());
  // The 20 ms gives a still-watched dead descriptor time to fire again; changes staying at 1 shows
  // it is no longer watched.
  pump.Sleep(20);
  EXPECT_EQ(changes, 1);  // reported once; the dead node is no longer watched
  const std::uint8_t out[4] = {4};
  std::size_t written = 0;
  EXPECT_FALSE(d->WriteOutputReport(out, 4, written));

  source->Announce(false, Node(0, 0x1111, {}));  // udev's removal comes later: nothing new
  pump.Sleep(20);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(controller->Devices().size(), 1u);
  controller->CheckIn(d);
  // An unplugged device stays listed while checked out, and CheckIn then removes it.
  EXPECT_TRUE(controller->Devices().empty());
}

TEST_F(LinuxHidControllerTest, ArrivalAndRemovalEventsKeepTheListCurrent) {
  Start();
  EXPECT_TRUE(controller->Devices().empty());
  changes = 0;
  // The two arrivals may be read in one batch, so the wait below accepts one or more changes.
  source->Announce(true, Node(3, 0x3333, kUnnumbered));
  source->Announce(true, Node(3, 0x3333, kUnnumbered));  // the same node twice: listed once
  ASSERT_TRUE(pump.WaitFor([&] { return changes >= 1; }, 2000));
  ASSERT_EQ(controller->Devices().size(), 1u);
  EXPECT_EQ(controller->Devices()[0]->Caps().usagePage, 0x000C);

  HidDevice* d = Claim("/dev/hidraw3");
  ASSERT_NE(d, nullptr);
  source->Announce(false, Node(3, 0x3333, {}));
  ASSERT_TRUE(pump.WaitFor([&] { return !d->IsPluggedIn(); }, 2000));
  controller->CheckIn(d);
  EXPECT_TRUE(controller->Devices().empty());
}

}  // namespace
