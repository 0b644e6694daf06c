// The reference driver's requests on a real sound server (PulseAudio, and PipeWire with its
// PulseAudio front) that the test starts for itself, with a null sink and a null source named by
// the driver's settings.
#include "audio_driver/pulse_endpoint.h"

#include <gtest/gtest.h>

#include "audio_driver/driver_core.h"
#include "sim/light_controller/emulated_light_controller.h"
#include "tests/audio_driver/pulse_server_fixture.h"

using namespace audio_driver;

namespace {

using PulseEndpointTest = SoundServerTest;

TEST_P(PulseEndpointTest, RequestsMoveTheNamedSinkAndSourceAndReadsFollowOutsideChanges) {
  auto endpoint = PulseEndpoint::Open({"zt_sink", "zt_source", 0x1209, 0x5A50});
  ASSERT_TRUE(endpoint);
  light::EmulatedLightController controller;
  DriverCore core(*endpoint, controller, 0x1209, 0x5A50);

  // Left and right apart.
  ASSERT_EQ(Request(core, 34, {30, 70}), kOk);
  EXPECT_EQ(Percentages(*Pactl({"get-sink-volume", "zt_sink"})), (std::vector<int>{30, 70}));
  ASSERT_EQ(Request(core, 33), kOk);
  EXPECT_EQ(Reply(0), 30);
  EXPECT_EQ(Reply(1), 70);
  // The master volume keeps the balance.
  ASSERT_EQ(Request(core, 32, {35}), kOk);
  EXPECT_EQ(Percentages(*Pactl({"get-sink-volume", "zt_sink"})), (std::vector<int>{15, 35}));

  ASSERT_EQ(Request(core, 35, {1}), kOk);
  EXPECT_NE(Pactl({"get-sink-mute", "zt_sink"})->find("yes"), std::string::npos);
  ASSERT_EQ(Request(core, 37), kOk);
  EXPECT_EQ(Reply(0), 1);

  // Changed outside the program: the next read returns it.
  ASSERT_TRUE(Pactl({"set-sink-volume", "zt_sink", "55%"}));
  ASSERT_TRUE(Pactl({"set-sink-mute", "zt_sink", "0"}));
  ASSERT_EQ(Request(core, 36), kOk);
  EXPECT_EQ(Reply(0), 55);
  ASSERT_EQ(Request(core, 37), kOk);
  EXPECT_EQ(Reply(0), 0);

  // The microphone is the named source.
  ASSERT_EQ(Request(core, 17, {40}), kOk);
  EXPECT_EQ(Percentages(*Pactl({"get-source-volume", "zt_source"})), (std::vector<int>{40, 40}));
  ASSERT_EQ(Request(core, 16, {1}), kOk);
  EXPECT_NE(Pactl({"get-source-mute", "zt_source"})->find("yes"), std::string::npos);
  ASSERT_TRUE(Pactl({"set-source-volume", "zt_source", "20%"}));
  ASSERT_EQ(Request(core, 18), kOk);
  EXPECT_EQ(Reply(0), 20);
}

TEST_P(PulseEndpointTest, WithoutANamedOrMatchingSinkTheDriverKeepsItsOwnState) {
  // The null sink carries no USB identifiers, so the headset is not on this server.
  EXPECT_FALSE(PulseEndpoint::Open({"", "", 0x1209, 0x5A50}));
  EXPECT_FALSE(PulseEndpoint::Open({"no_such_sink", "", -1, -1}));
}

ON_BOTH_SOUND_SERVERS(PulseEndpointTest);

TEST(PulseEndpoint, NoServerMeansNoEndpoint) {
  ::setenv("PULSE_SERVER", "unix:/nonexistent/pulse.sock", 1);
  EXPECT_FALSE(PulseEndpoint::Open({"zt_sink", "zt_source", -1, -1}, 500));
}

}  // namespace
