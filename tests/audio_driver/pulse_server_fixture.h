#pragma once
// The driver's requests against a real sound server that each test starts for itself: the
// PulseAudio server or PipeWire with its PulseAudio front, by the test's parameter (see
// tests/support/sound_server.h); pactl runs against it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>
#include <string>
#include <vector>

#include "audio_driver/driver_core.h"
#include "common/bytes.h"
#include "tests/support/required_part.h"
#include "tests/support/sound_server.h"

namespace audio_driver {

class SoundServerTest : public ::testing::TestWithParam<SoundServerKind> {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "audio_driver_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  void SetUp() override {
    if (auto why = server_.Start()) SKIP_OR_FAIL_UNDER_CI(*why);
  }

  static std::optional<std::string> Pactl(const QStringList& args) { return PulseServer::Pactl(args); }
  static std::vector<int> Percentages(const std::string& text) { return PulseServer::Percentages(text); }

  int Request(DriverCore& core, std::uint32_t code, std::vector<std::uint32_t> values = {}) {
    std::vector<std::uint8_t> payload(4 * values.size());
    for (std::size_t i = 0; i < values.size(); ++i) bytes::PutU32(&payload[4 * i], values[i]);
    replies.clear();
    return core.Handle(code, payload, replies);
  }
  std::int32_t Reply(int index) { return bytes::GetI32(&replies.at(0).data.at(4 * index)); }

  SoundServer server_{GetParam()};
  std::vector<DriverReply> replies;
};

// Runs a suite of SoundServerTest cases on both servers, named after them.
#define ON_BOTH_SOUND_SERVERS(suite)                                                     \
  INSTANTIATE_TEST_SUITE_P(                                                              \
      Servers, suite,                                                                    \
      ::testing::Values(SoundServerKind::PulseAudio, SoundServerKind::PipeWire),         \
      [](const ::testing::TestParamInfo<SoundServerKind>& info) {                        \
        return SoundServerName(info.param);                                              \
      })

}  // namespace audio_driver
