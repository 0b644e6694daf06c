// Commands answered by an echo, feature reports, the tick report and input-report ownership, on
// the virtual clock and the emulated bus (1 ms input latency).
#include <gmock/gmock.h>

#include <numeric>
#include <vector>

#include "tests/device/device_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAreArray;

// Each test starts attached: the interface is claimed, the 10 ms advance in Attach leaves the
// transfer gap behind, and the recorded requests are cleared. Timings below therefore start from a
// quiet device.
class TransportTest : public DeviceFixture {
 protected:
  void SetUp() override { Attach(); }
  // An input report of the echo interface's shape with `code` in data byte 0.
  void Answer(std::uint8_t code) {
    // Report ID 4 plus these 63 data bytes gives the 64-byte report used on this interface.
    // OfferInputReport takes data byte 0 as the answer code.
    Bytes data(63, 0);
    data[0] = code;
    echo.SendInput(4, data.data(), data.size());
  }
};

// A payload of 252 bytes is refused before anything is written, and commandBusy stays false.
TEST_F(TransportTest, PayloadAboveTheLimitIsRefusedWithoutWriting) {
  Bytes payload(252, 0xAB);
  EXPECT_FALSE(device.SendCommand(3, 0xC000, payload.data(), 252));
  EXPECT_TRUE(echo.Requests().empty());
  EXPECT_FALSE(device.commandBusy);

  // 251 bytes are accepted; only the 59 that fit the 64-byte report reach the device.
  std::iota(payload.begin(), payload.end(), 0);
  EXPECT_TRUE(device.SendCommand(3, 0xC000, payload.data(), 251));
  const auto writes = echo.Of(Kind::OutputReport);
  ASSERT_EQ(writes.size(), 1u);
  // The frame is report ID 4, the command, the address low byte then high byte (0xC000 gives 00
  // C0), and the declared length 251. The 59 payload bytes fill the rest of the 64-byte report (5
  // + 59 = 64).
  Bytes expected = {0x04, 0x03, 0x00, 0xC0, 251};
  for (int i = 0; i < 59; ++i) expected.push_back(std::uint8_t(i));
  EXPECT_THAT(writes[0].data, ElementsAreArray(expected));
}

// A null payload with a nonzero length is still sent; only the header carries the length.
TEST_F(TransportTest, LengthWithoutPayloadSendsZeroBytes) {
  EXPECT_TRUE(device.SendCommand(0x02, 0xBE12, nullptr, 10));
  const auto writes = echo.Of(Kind::OutputReport);
  ASSERT_EQ(writes.size(), 1u);
  Bytes expected(64, 0);
  expected[0] = 0x04;  // report ID
  expected[1] = 0x02;  // command
  expected[2] = 0x12;  // address low
  expected[3] = 0xBE;  // address high
  expected[4] = 10;    // length; the ten payload bytes stay zero
  EXPECT_THAT(writes[0].data, ElementsAreArray(expected));
}

// This device never claimed an interface, so all three sends fail without the clock moving.
TEST_F(TransportTest, NoInterfaceFailsAtOnce) {
  testing_support::EchoClassDevice detached(environment, 0x1111, 0x2222);
  const platform::Tick start = pump.Now();
  EXPECT_FALSE(detached.SendCommand(1, 0, nullptr, 0));
  EXPECT_FALSE(detached.commandBusy);
  EXPECT_EQ(pump.Now(), start);
  EXPECT_FALSE(detached.SendFeatureReport(0x20, Bytes(4).data(), 4));
  EXPECT_FALSE(detached.SendTickReport());
}

TEST_F(TransportTest, EchoEndsTheWaitAtOnce) {
  const platform::Tick start = pump.Now();
  bool busyDuringWait = false;
  // A task posted with no delay runs inside SendCommand's wait, which is how the test sees
  // commandBusy set mid-wait.
  pump.PostAfter(0, [&] { busyDuringWait = device.commandBusy; });
  EXPECT_TRUE(device.SendCommand(0x05, 0, nullptr, 0));
  EXPECT_EQ(pump.Now() - start, 1u);  // one frame of latency
  EXPECT_TRUE(busyDuringWait);
  EXPECT_FALSE(device.commandBusy);
  EXPECT_EQ(device.answerCommand, 0x05);
}

TEST_F(TransportTest, AnotherCodeDoesNotEndTheWait) {
  // With answerCode 0x07 the echo carries the wrong code. Only the 0x05 answer posted at 30 ms
  // ends the wait, and it arrives at 31 ms after the 1 ms input latency.
  echo.answerCode = 0x07;
  const platform::Tick start = pump.Now();
  pump.PostAfter(30, [&] { Answer(0x05); });
  EXPECT_TRUE(device.SendCommand(0x05, 0, nullptr, 0));
  EXPECT_EQ(pump.Now() - start, 31u);
}

TEST_F(TransportTest, NoEchoTimesOutAfterFiveSeconds) {
  echo.answerCode = 0x07;
  const platform::Tick start = pump.Now();
  EXPECT_FALSE(device.SendCommand(0x05, 0, nullptr, 0));
  // The wait gives up after 5000 ticks. answerCommand keeps the last code received, 0x07.
  EXPECT_EQ(pump.Now() - start, 5000u);
  EXPECT_EQ(device.answerCommand, 0x07);
  EXPECT_FALSE(device.commandBusy);
}

TEST_F(TransportTest, UnpluggingDuringTheWaitEndsItAtOnce) {
  // With echoing off, only the unplug at 100 ms can end the wait.
  echo.echo = false;
  const platform::Tick start = pump.Now();
  pump.PostAfter(100, [&] { echo.Unplug(); });
  EXPECT_FALSE(device.SendCommand(0x05, 0, nullptr, 0));
  EXPECT_EQ(pump.Now() - start, 100u);
  EXPECT_FALSE(device.commandBusy);
}

TEST_F(TransportTest, ReattachingDuringTheWaitEndsItWithFailure) {
  echo.echo = false;
  const platform::Tick start = pump.Now();
  pump.PostAfter(100, [&] {
    echo.Unplug();
    echo.echo = true;
    echo.Plug();
    device.PollInterface();  // claims the new interface: a new generation
    Answer(0x05);
  });
  // The re-attach sends its tick report (after its own 2 ms gap) and overwrites
  // transferGeneration; the command still knows it belongs to the first attachment.
  EXPECT_FALSE(device.SendCommand(0x05, 0, nullptr, 0));
  EXPECT_EQ(pump.Now() - start, 102u);
  // Both counters read 2 after the re-attach. The command started under generation 1, so even the
  // matching 0x05 answer leads to failure.
  EXPECT_EQ(device.attachGeneration, 2);
  EXPECT_EQ(device.transferGeneration, 2);
}

TEST_F(TransportTest, FailedWriteDoesNotWait) {
  echo.failWrites = true;
  const platform::Tick start = pump.Now();
  EXPECT_FALSE(device.SendCommand(0x05, 0, nullptr, 0));
  EXPECT_EQ(pump.Now(), start);
  // A failed write returns at once, yet lastTransferTick is still stamped. The next transfer's 2
  // ms gap therefore counts from the failed attempt.
  EXPECT_EQ(device.lastTransferTick, start);
}

TEST_F(TransportTest, TerminationEndsTheWait) {
  echo.echo = false;
  const platform::Tick start = pump.Now();
  pump.PostAfter(40, [&] { pump.Terminate(); });
  EXPECT_FALSE(device.SendCommand(0x05, 0, nullptr, 0));
  EXPECT_EQ(pump.Now() - start, 40u);
}

// There are five transfers 2 ms apart. The first goes out at once because Attach already waited,
// so it sits 8 ms before the current time after the last one is sent.
TEST_F(TransportTest, BackToBackTransfersKeepTwoMillisecondsApart) {
  const Bytes payload = {1, 2, 3, 4};
  EXPECT_TRUE(device.SendFeatureReport(0x20, payload.data(), 4));
  EXPECT_TRUE(device.SendFeatureReport(0x20, payload.data(), 4));
  EXPECT_TRUE(device.SendCommand(0x01, 0, nullptr, 0));  // echo after 1 ms, gap still due
  EXPECT_TRUE(device.SendCommand(0x01, 0, nullptr, 0));
  EXPECT_TRUE(device.SendTickReport());
  const auto& requests = echo.Requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].time, pump.Now() - 8);  // the first went out at once
  for (std::size_t i = 1; i < requests.size(); ++i)
    EXPECT_EQ(requests[i].time - requests[i - 1].time, 2u) << "transfer " << i;
}

// A feature report is the report ID followed by the payload, and 1025 bytes are still accepted
// here. A zero length or a null payload is refused with no request made.
TEST_F(TransportTest, FeatureReportFramesAndLimits) {
  for (const std::size_t length : {std::size_t(1), std::size_t(1024), std::size_t(1025)}) {
    echo.ClearRequests();
    Bytes payload(length);
    std::iota(payload.begin(), payload.end(), 7);
    EXPECT_TRUE(device.SendFeatureReport(0x20, payload.data(), std::uint16_t(length)));
    const auto sent = echo.Of(Kind::SetFeature);
    ASSERT_EQ(sent.size(), 1u);
    Bytes expected = {0x20};
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(sent[0].data, expected) << length << " payload bytes";
  }
  echo.ClearRequests();
  const Bytes one = {1};
  EXPECT_FALSE(device.SendFeatureReport(0x20, one.data(), 0));
  EXPECT_FALSE(device.SendFeatureReport(0x20, nullptr, 1));
  EXPECT_TRUE(echo.Requests().empty());
}

TEST_F(TransportTest, TickReportCarriesTheTickCount) {
  // This moves the clock to exactly 0x12345678 so the tick report carries a known count. After
  // report ID 0x3F it is written low byte first: 78 56 34 12.
  pump.Advance(0x12345678 - pump.Now());
  EXPECT_TRUE(device.SendTickReport());
  const auto sent = echo.Of(Kind::SetFeature);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_THAT(sent[0].data, ElementsAreArray(Bytes{0x3F, 0x78, 0x56, 0x34, 0x12}));

  echo.ClearRequests();
  // A tick report ID of 0 makes SendTickReport fail without sending.
  device.tickReportId = 0;
  EXPECT_FALSE(device.SendTickReport());
  EXPECT_TRUE(echo.Requests().empty());
}

TEST_F(TransportTest, InputReportsCountOnlyFromTheOwnInterface) {
  testing_support::EchoInterface other(bus, "other",
                                       testing_support::VendorIdentity(kVendor, 0x9999, 0x0099));
  other.Plug();
  // The interface checked out here is returned with CheckIn at the end of the test.
  platform::HidDevice* foreign = bus.CheckOut([](platform::HidDevice&) { return true; });
  ASSERT_NE(foreign, nullptr);
  const Bytes data(63, 0x42);
  EXPECT_FALSE(device.OfferInputReport(*foreign, 4, data.data(), data.size()));
  EXPECT_TRUE(device.OfferInputReport(*device.hidInterface, 4, data.data(), data.size()));
  EXPECT_EQ(device.answerCommand, 0x42);
  // Only report ID 4 from the device's own interface is accepted, so accepted stays at 1.
  EXPECT_FALSE(device.OfferInputReport(*device.hidInterface, 5, data.data(), data.size()));
  EXPECT_EQ(device.accepted, 1);
  pump.Terminate();
  // After Terminate, even a matching report from the device's own interface is refused.
  EXPECT_FALSE(device.OfferInputReport(*device.hidInterface, 4, data.data(), data.size()));
  bus.CheckIn(foreign);
}

}  // namespace
