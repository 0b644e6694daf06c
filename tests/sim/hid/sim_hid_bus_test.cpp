/*
 * Tests a simulated HID bus driven by a simulated pump whose clock starts at tick 1000. Emulated
 * devices plug in and out, and the bus announces each change through the pump rather than at once.
 * A test claims an interface with CheckOut, which offers the listed interfaces to a predicate in
 * arrival order, and gives it back with CheckIn. Only a claimed interface passes requests to its
 * device, which logs them with the pump's time, and only a claimed one delivers input reports, at
 * the end of a frame or after a set latency. An unplugged interface stays listed while claimed and
 * leaves the bus at its CheckIn, and one test repeats the echo round trip on the Qt event loop.
 */
#include "sim/hid/sim_hid_bus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <vector>

#include "platform/qt_pump.h"
#include "platform/sim_pump.h"
#include "sim/hid/emulated_hid_device.h"

namespace {

using platform::HidDevice;
using platform::HidReportType;
using platform::SimPump;
using platform::Tick;
using sim::EmulatedHidDevice;
using sim::EmulatedIdentity;
using sim::SimHidBus;
using Kind = EmulatedHidDevice::RequestKind;

// A vendor interface with report ID 4: 7 data bytes in and out, a 4-byte feature report 0x3F.
EmulatedIdentity VendorIdentity(std::uint16_t productId = 0x1234) {
  EmulatedIdentity id;
  // The three values are read back as vendorId, productId and version.
  id.attributes = {0x0FED, productId, 0x0099};
  id.product = u"Test Vendor Device";
  id.reportDescriptor = {0x06, 0x32, 0xFF, 0x0A, 0x32, 0xFF, 0xA1, 0x01, 0x75, 0x08,
                         0x85, 0x04, 0x95, 0x07, 0x09, 0x01, 0x81, 0x02, 0x09, 0x01,
                         0x91, 0x02, 0x85, 0x3F, 0x95, 0x04, 0x09, 0x02, 0xB1, 0x02, 0xC0};
  // Only string indices 1 and 5 exist, so a request for index 9 fails.
  id.strings = {{1, u"Maker"}, {5, u"five"}};
  return id;
}

// Answers every output report with an input report that echoes its bytes.
class EchoDevice : public EmulatedHidDevice {
 public:
  using EmulatedHidDevice::EmulatedHidDevice;
  using EmulatedHidDevice::SendInput;

 protected:
  bool OnOutputReport(const std::uint8_t* data, std::size_t size) override {
    // The first byte is the report ID and the rest is the payload, so an 8-byte report for ID 4
    // comes back as 7 data bytes under ID 4.
    SendInput(data[0], data + 1, size - 1);
    return true;
  }
};

// Restarts as another interface after the third string-descriptor request.
class ModeSwitchDevice : public EmulatedHidDevice {
 public:
  using EmulatedHidDevice::EmulatedHidDevice;

 protected:
  bool OnStringRequest(int index, std::u16string& text) override {
    // The count includes the request that triggers the switch; the device returns as product
    // 0xB007 after 50 ticks, yet it still answers this third request.
    if (++requests_ == 3) Reenumerate(VendorIdentity(0xB007), 50);
    return EmulatedHidDevice::OnStringRequest(index, text);
  }

 private:
  // Counts string requests over the device's whole life, so the switch happens only once.
  int requests_ = 0;
};

// One delivered input report as the data handler saw it, stamped with the pump's time of delivery.
struct Received {
  HidDevice* device;
  std::uint8_t reportId;
  std::vector<std::uint8_t> data;
  Tick time;
};

class SimHidBusTest : public ::testing::Test {
 protected:
  SimHidBusTest() {
    bus.SetDeviceChangeHandler([this] { ++changes; });
    bus.SetDeviceDataHandler([this](HidDevice& d, std::uint8_t id, const std::uint8_t* p,
                                    std::size_t n) {
      // Copies the bytes and stamps them with the pump's current time.
      received.push_back({&d, id, {p, p + n}, pump.Now()});
    });
    // The bus enumerates once through the pump after construction; running the pump here and
    // zeroing changes keeps that notice out of every test's counts.
    pump.ProcessMessages();  // the bus's first enumeration
    changes = 0;
  }
  HidDevice* Claim(std::uint16_t productId = 0x1234) {
    // Claims the first unclaimed interface, in arrival order, whose product ID matches, or returns
    // null when none does.
    return bus.CheckOut([&](HidDevice& d) { return d.Attributes().productId == productId; });
  }

  // The simulated clock starts at tick 1000, the base for the times checked below, such as 1007
  // after Advance(7).
  SimPump pump{1000};
  // Members are built in the order pump, bus, device, each needing the one before it, and
  // destroyed in reverse, so the device leaves the bus while the bus still exists.
  SimHidBus bus{pump};
  EchoDevice device{bus, "echo", VendorIdentity()};
  int changes = 0;
  std::vector<Received> received;
};

TEST_F(SimHidBusTest, PluggedDeviceIsAnnouncedListedAndClaimedOnce) {
  EXPECT_TRUE(bus.Devices().empty());
  device.Plug();
  EXPECT_EQ(changes, 0);  // announced through the pump, like a device message
  pump.ProcessMessages();
  EXPECT_EQ(changes, 1);

  ASSERT_EQ(bus.Devices().size(), 1u);
  HidDevice& d = *bus.Devices()[0];
  EXPECT_TRUE(d.IsPluggedIn());
  EXPECT_FALSE(d.IsCheckedOut());
  EXPECT_EQ(d.Attributes().vendorId, 0x0FED);
  EXPECT_EQ(d.Attributes().version, 0x0099);
  EXPECT_EQ(d.ProductName(), u"Test Vendor Device");
  // The path joins the device's name and a number counting interfaces across the bus, so a second
  // device in the next test gets #2.
  EXPECT_EQ(d.Path(), "sim:echo#1");
  EXPECT_EQ(d.Caps().usagePage, 0xFF32);
  // Report lengths count the ID byte, so 7 data bytes give 8 and the 4-byte feature report gives
  // 5.
  EXPECT_EQ(d.Caps().inputReportLength, 8);
  EXPECT_EQ(d.Caps().outputReportLength, 8);
  EXPECT_EQ(d.Caps().featureReportLength, 5);
  std::vector<std::uint8_t> ids;
  // Only report ID 4 carries output values.
  ASSERT_TRUE(d.ValueCapReportIds(HidReportType::Output, ids));
  EXPECT_EQ(ids, std::vector<std::uint8_t>{4});

  EXPECT_EQ(Claim(0x9999), nullptr);
  EXPECT_EQ(Claim(), &d);
  EXPECT_TRUE(d.IsCheckedOut());
  EXPECT_EQ(Claim(), nullptr);  // already claimed
  bus.CheckIn(&d);
  EXPECT_FALSE(d.IsCheckedOut());
  EXPECT_EQ(Claim(), &d);
}

TEST_F(SimHidBusTest, ClaimOffersInterfacesInArrivalOrder) {
  EchoDevice second{bus, "second", VendorIdentity()};
  device.Plug();
  second.Plug();
  std::vector<std::string> offered;
  HidDevice* claimed = bus.CheckOut([&](HidDevice& d) {
    offered.push_back(d.Path());
    // Rejecting the first interface lets the predicate see both interfaces in arrival order before
    // it takes the second.
    return d.Path() == "sim:second#2";
  });
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(offered, (std::vector<std::string>{"sim:echo#1", "sim:second#2"}));
  // The rejected interface stays free for the next claim.
  EXPECT_EQ(Claim()->Path(), "sim:echo#1");
}

TEST_F(SimHidBusTest, RequestsReachTheDeviceWithTheirTime) {
  device.Plug();
  HidDevice* d = Claim();
  ASSERT_NE(d, nullptr);
  // Requests are stamped with the pump's time at the call: 1000 + 7 here, and 1010 after three
  // more ticks.
  pump.Advance(7);
  const std::uint8_t report[8] = {4, 1, 2, 3, 4, 5, 6, 7};
  std::size_t written = 0;
  EXPECT_TRUE(d->WriteOutputReport(report, 8, written));
  EXPECT_EQ(written, 8u);
  // A write must be exactly the output report length; the failed write leaves written at 0 and is
  // not logged, since the log holds only four entries.
  EXPECT_FALSE(d->WriteOutputReport(report, 7, written));  // not the output report length
  EXPECT_EQ(written, 0u);
  pump.Advance(3);
  const std::uint8_t tick[5] = {0x3F, 0xE8, 0x03, 0, 0};
  EXPECT_TRUE(d->SetFeature(tick, 5));
  std::u16string text;
  EXPECT_TRUE(d->GetIndexedString(5, text));
  EXPECT_EQ(text, u"five");
  EXPECT_FALSE(d->GetIndexedString(9, text));  // the device has no such string

  const auto& log = device.Requests();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].kind, Kind::OutputReport);
  EXPECT_EQ(log[0].time, 1007u);
  EXPECT_EQ(log[0].data, std::vector<std::uint8_t>(report, report + 8));
  EXPECT_EQ(log[1].kind, Kind::SetFeature);
  EXPECT_EQ(log[1].time, 1010u);
  EXPECT_EQ(log[1].data, std::vector<std::uint8_t>(tick, tick + 5));
  EXPECT_EQ(log[2].kind, Kind::GetString);
  EXPECT_EQ(log[2].stringIndex, 5);
  // The failed lookup for index 9 is logged as well.
  EXPECT_EQ(log[3].stringIndex, 9);

  bus.CheckIn(d);  // an interface not claimed takes no requests
  EXPECT_FALSE(d->WriteOutputReport(report, 8, written));
  EXPECT_FALSE(d->SetFeature(tick, 5));
  EXPECT_EQ(device.Requests().size(), 4u);
}

TEST_F(SimHidBusTest, InputReportsArriveAtTheNextFrameInOrder) {
  device.Plug();
  HidDevice* d = Claim();
  ASSERT_NE(d, nullptr);
  device.SendInput(4, {0xA1});
  device.SendInput(4, {0xA2, 0xB2});
  EXPECT_TRUE(received.empty());  // nothing before the pump runs
  pump.ProcessMessages();
  EXPECT_TRUE(received.empty());  // nor before the frame ends
  // Advancing one tick ends the frame and delivers both reports, in order, stamped 1001.
  pump.Advance(1);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].device, d);
  EXPECT_EQ(received[0].reportId, 4);
  EXPECT_EQ(received[0].time, 1001u);
  // Seven data bytes, the input report length minus the ID, zero-padded as Windows delivers.
  EXPECT_EQ(received[0].data, (std::vector<std::uint8_t>{0xA1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(received[1].data, (std::vector<std::uint8_t>{0xA2, 0xB2, 0, 0, 0, 0, 0}));

  // With 5 ticks of latency, the echo of a write made at 1001 arrives at 1006.
  bus.SetInputLatency(5);
  const std::uint8_t out[8] = {4, 9, 8, 7, 6, 5, 4, 3};
  std::size_t written = 0;
  ASSERT_TRUE(d->WriteOutputReport(out, 8, written));  // answered by an echo
  EXPECT_TRUE(pump.WaitFor([&] { return received.size() == 3; }, 100));
  EXPECT_EQ(received[2].time, 1006u);
  EXPECT_EQ(received[2].data, std::vector<std::uint8_t>(out + 1, out + 8));
}

TEST_F(SimHidBusTest, ReportsOfAnInterfaceNotClaimedOrCheckedInAreLost) {
  device.Plug();
  device.SendInput(4, {1});  // nobody has opened the interface
  // The first report is dropped for good, and claiming later does not bring it back.
  pump.Advance(10);
  HidDevice* d = Claim();
  device.SendInput(4, {2});
  bus.CheckIn(d);  // closed before the report arrives
  pump.Advance(10);
  EXPECT_TRUE(received.empty());
}

TEST_F(SimHidBusTest, UnpluggedWhileClaimedReadsAsGoneUntilCheckedIn) {
  device.Plug();
  HidDevice* d = Claim();
  ASSERT_NE(d, nullptr);
  pump.ProcessMessages();
  changes = 0;
  device.SendInput(4, {1});
  device.Unplug();
  pump.Advance(10);
  // Only the unplug counts, because changes was zeroed after the plug notice was pumped.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(received.empty());  // the report on its way is lost
  EXPECT_FALSE(d->IsPluggedIn());
  EXPECT_TRUE(d->IsCheckedOut());
  EXPECT_EQ(d->Attributes().productId, 0x1234);  // what it was stays readable
  ASSERT_EQ(bus.Devices().size(), 1u);
  std::size_t written = 0;
  const std::uint8_t report[8] = {4};
  EXPECT_FALSE(d->WriteOutputReport(report, 8, written));
  // The interface that is gone can no longer be claimed, though it is still listed.
  EXPECT_EQ(Claim(), nullptr);
  bus.CheckIn(d);
  // CheckIn by the last owner removes the unplugged interface from the list.
  EXPECT_TRUE(bus.Devices().empty());
}

TEST_F(SimHidBusTest, ReplugGivesANewInterface) {
  device.Plug();
  HidDevice* first = Claim();
  device.Unplug();
  device.Plug();
  pump.ProcessMessages();
  // Plug, unplug and plug give three notices.
  EXPECT_EQ(changes, 3);
  ASSERT_EQ(bus.Devices().size(), 2u);  // the old one is still checked out
  HidDevice* second = Claim();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Path(), "sim:echo#2");
  EXPECT_FALSE(first->IsPluggedIn());
  bus.CheckIn(first);
  // Once the old interface is checked in, input reaches only the new one.
  device.SendInput(4, {7});
  pump.Advance(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].device, second);
}

TEST_F(SimHidBusTest, DeviceReenumeratesAsAnotherInterface) {
  ModeSwitchDevice mouse{bus, "mouse", VendorIdentity()};
  mouse.Plug();
  HidDevice* d = Claim();
  std::u16string text;
  // The third string request triggers the switch.
  for (int index : {1, 5, 1}) d->GetIndexedString(index, text);
  pump.ProcessMessages();
  EXPECT_FALSE(d->IsPluggedIn());
  bus.CheckIn(d);
  // The new interface appears only 50 ticks after the switch: it is absent after 49 and present at
  // 50.
  EXPECT_EQ(Claim(0xB007), nullptr);
  pump.Advance(49);
  EXPECT_EQ(Claim(0xB007), nullptr);
  pump.Advance(1);
  HidDevice* boot = Claim(0xB007);
  ASSERT_NE(boot, nullptr);
  EXPECT_EQ(boot->Path(), "sim:mouse#2");
  // Only the three string requests made before the switch are logged.
  EXPECT_EQ(mouse.Requests().size(), 3u);
}

TEST_F(SimHidBusTest, InterfaceSurvivesAPredicateThatWaitsWhileItIsUnplugged) {
  device.Plug();
  // The unplug falls due at tick 20, during the predicate's 50-tick sleep.
  pump.PostAfter(20, [&] { device.Unplug(); });
  bool stillPlugged = true;
  HidDevice* claimed = bus.CheckOut([&](HidDevice& d) {
    pump.Sleep(50);  // a predicate that asks another process, pumping meanwhile
    stillPlugged = d.IsPluggedIn();
    return true;
  });
  EXPECT_FALSE(stillPlugged);
  // An interface unplugged while its predicate ran is not handed out, and since nobody holds it,
  // it leaves the list at once.
  EXPECT_EQ(claimed, nullptr);
  EXPECT_TRUE(bus.Devices().empty());
}

TEST_F(SimHidBusTest, DataHandlerMayCheckInTheInterfaceItIsTold) {
  device.Plug();
  HidDevice* d = Claim();
  bool pluggedAfter = true;
  bus.SetDeviceDataHandler([&](HidDevice& from, std::uint8_t, const std::uint8_t*, std::size_t) {
    device.Unplug();
    bus.CheckIn(&from);  // the last owner lets go while the report is being handled
    pluggedAfter = from.IsPluggedIn();
  });
  device.SendInput(4, {1});
  pump.Advance(1);
  EXPECT_FALSE(pluggedAfter);
  // Checking in from inside the handler leaves the bus empty.
  EXPECT_TRUE(bus.Devices().empty());
  (void)d;
}

TEST_F(SimHidBusTest, DestroyedDeviceLeavesTheBus) {
  auto temporary = std::make_unique<EchoDevice>(bus, "temporary", VendorIdentity(0x4444));
  temporary->Plug();
  HidDevice* d = Claim(0x4444);
  temporary->SendInput(4, {1});
  // Destroying the device unplugs it and drops its pending report.
  temporary.reset();
  pump.Advance(5);
  EXPECT_FALSE(d->IsPluggedIn());
  EXPECT_TRUE(received.empty());
  bus.CheckIn(d);
  EXPECT_TRUE(bus.Devices().empty());
}

TEST(SimHidBusOnQt, ReportsTravelOnTheRealEventLoop) {
  // argc and argv are static because QCoreApplication keeps referring to them for its whole life.
  static int argc = 1;
  static char name[] = "sim_hid_bus_test";
  static char* argv[] = {name, nullptr};
  // Another test in the same process may already have created the application, and Qt allows only
  // one.
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  platform::QtPump pump;
  SimHidBus bus{pump};
  EchoDevice device{bus, "echo", VendorIdentity()};
  int reports = 0;
  bus.SetDeviceDataHandler([&](HidDevice&, std::uint8_t, const std::uint8_t*, std::size_t) {
    ++reports;
  });
  device.Plug();
  HidDevice* d = bus.CheckOut([](HidDevice&) { return true; });
  ASSERT_NE(d, nullptr);
  const std::uint8_t out[8] = {4, 1};
  std::size_t written = 0;
  // Three writes are made, each of which the device echoes.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d->WriteOutputReport(out, 8, written));
  const Tick start = pump.Now();
  EXPECT_TRUE(pump.WaitFor([&] { return reports == 3; }, 2000));
  // At least one tick must pass, showing that the echoes came through the event loop rather than
  // inside the writes.
  EXPECT_GE(platform::Elapsed(start, pump.Now()), 1u);
}

}  // namespace
