#pragma once
// The driver's requests against a real PulseAudio server that each test starts for itself (see
// tests/support/pulse_server.h); pactl runs against it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>
#include <string>
#include <vector>

#include "audio_driver/driver_core.h"
#include "common/bytes.h"
#include "tests/support/pulse_server.h"

namespace audio_driver {

class PulseServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "pulse_endpoint_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  void SetUp() override {
    if (auto why = server_.Start()) GTEST_SKIP() << *why;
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

  PulseServer server_;
  std::vector<DriverReply> replies;
};

}  // namespace audio_driver
