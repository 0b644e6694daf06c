// The headset's sound effects on a real PulseAudio server: the filter sinks the driver loads,
// where the streams and the default sink go, and that nothing of ours stays loaded.
#include "audio_driver/pulse_effects.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include "audio_driver/pulse_endpoint.h"
#include "sim/light_controller/emulated_light_controller.h"
#include "tests/audio_driver/pulse_server_fixture.h"

using namespace audio_driver;

namespace {

class PulseEffectsTest : public PulseServerTest {
 protected:
  void SetUp() override {
    PulseServerTest::SetUp();
    if (IsSkipped()) return;
    endpoint_ = PulseEndpoint::Open({"zt_sink", "zt_source", -1, -1});
    ASSERT_TRUE(endpoint_);
    effects_ = std::make_unique<PulseEffects>(*endpoint_);
    core_ = std::make_unique<DriverCore>(*endpoint_, controller_, 0x1209, 0x5A50);
    // The driver applies after a burst of requests; here after each one.
    core_->onEffectsChanged = [this] { applied_ = effects_->Apply(PlanEffects(core_->Effects())); };
    ASSERT_TRUE(Pactl({"set-default-sink", "zt_sink"}));
  }
  void TearDown() override {
    if (player_.state() != QProcess::NotRunning) {
      player_.kill();
      player_.waitForFinished(5000);
    }
    effects_.reset();
    core_.reset();
    endpoint_.reset();
    PulseServerTest::TearDown();
  }

  // A program playing into the headset's sink.
  void Play() {
    player_.setStandardInputFile("/dev/zero");
    player_.start("pacat", {"--playback", "--raw", "--device=zt_sink", "--client-name=game"});
    ASSERT_TRUE(player_.waitForStarted(5000));
    for (int i = 0; i < 100 && StreamSink().empty(); ++i) player_.waitForFinished(50);
    ASSERT_EQ(StreamSink(), "zt_sink");
  }
  // The sink that the playing program's stream is on, by name.
  std::string StreamSink() {
    auto inputs = Pactl({"list", "sink-inputs"});
    auto sinks = Pactl({"list", "sinks", "short"});
    if (!inputs || !sinks) return {};
    QRegularExpression re("Sink: (\\d+)[\\s\\S]*?application.name = \"game\"");
    auto match = re.match(QString::fromStdString(*inputs));
    if (!match.hasMatch()) return {};
    for (const QString& line : QString::fromStdString(*sinks).split('\n')) {
      auto fields = line.split('\t');
      if (fields.size() > 1 && fields[0] == match.captured(1)) return fields[1].toStdString();
    }
    return {};
  }
  // Our modules' lines of "pactl list modules short".
  std::vector<std::string> OurModules() {
    std::vector<std::string> out;
    for (const QString& line : QString::fromStdString(*Pactl({"list", "modules", "short"})).split('\n'))
      if (line.contains("sink_name=zentak_")) out.push_back(line.toStdString());
    return out;
  }
  std::string DefaultSink() {
    auto text = Pactl({"get-default-sink"});
    return text ? QString::fromStdString(*text).trimmed().toStdString() : std::string();
  }
  std::vector<std::uint8_t> Virtual71(std::initializer_list<float> gains) {
    std::vector<std::uint8_t> payload(68, 0);
    int c = 0;
    for (float g : gains) std::memcpy(&payload[4 + 4 * c++], &g, 4);
    return payload;
  }

  std::unique_ptr<PulseEndpoint> endpoint_;
  std::unique_ptr<PulseEffects> effects_;
  light::EmulatedLightController controller_;
  std::unique_ptr<DriverCore> core_;
  bool applied_ = false;
  QProcess player_;
};

TEST_F(PulseEffectsTest, ATheaterPresetPutsTheEqualiserWithItsGainsInFrontOfTheHeadset) {
  Play();
  ASSERT_EQ(Request(*core_, 49, {1}), kOk);
  ASSERT_EQ(Request(*core_, 48, {1}), kOk);
  ASSERT_TRUE(applied_) << effects_->Problem();
  auto modules = OurModules();
  ASSERT_EQ(modules.size(), 1u);
  EXPECT_NE(modules[0].find("module-ladspa-sink"), std::string::npos);
  EXPECT_NE(modules[0].find("label=mbeq control=6.0,5.0,4.0,2.0,0.0,-1.0,0.0,1.0,2.0,3.0,3.0,3.0,"
                            "3.0,4.0,3.0"),
            std::string::npos)
      << modules[0];
  EXPECT_NE(modules[0].find("sink_master=zt_sink"), std::string::npos);
  const std::string head = effects_->Head();
  EXPECT_EQ(StreamSink(), head);
  EXPECT_EQ(DefaultSink(), head);

  // Another preset replaces the sink; "DEFAULT" removes it and the stream is back.
  ASSERT_EQ(Request(*core_, 49, {4}), kOk);
  ASSERT_EQ(OurModules().size(), 1u);
  EXPECT_NE(OurModules()[0].find("control=-6.0,-5.0"), std::string::npos);
  EXPECT_EQ(StreamSink(), effects_->Head());
  ASSERT_EQ(Request(*core_, 49, {0}), kOk);
  ASSERT_EQ(Request(*core_, 48, {0}), kOk);
  EXPECT_TRUE(OurModules().empty());
  EXPECT_EQ(StreamSink(), "zt_sink");
  EXPECT_EQ(DefaultSink(), "zt_sink");
}

TEST_F(PulseEffectsTest, VirtualSevenOneIsAnEightChannelDefaultSinkWhoseVolumesFollowTheLevels) {
  Play();
  ASSERT_TRUE(Pactl({"load-module", "module-null-sink", "sink_name=speakers"}));
  ASSERT_TRUE(Pactl({"set-default-sink", "speakers"}));
  std::vector<DriverReply> replies;
  ASSERT_EQ(core_->Handle(97, Virtual71({1.0f, 0.5f, 1.0f, 1.0f, 0.2f, 0.2f, 0.0f, 1.0f}), replies),
            kOk);
  EXPECT_TRUE(OurModules().empty());  // levels alone switch nothing on
  ASSERT_EQ(Request(*core_, 96, {1}), kOk);
  ASSERT_TRUE(applied_) << effects_->Problem();
  const std::string head = effects_->Head();
  EXPECT_EQ(DefaultSink(), head);
  EXPECT_EQ(StreamSink(), head);
  // The levels are amplitude factors; the server's percentages are cubic: a factor of 0.5 reads
  // as 79 % (the cube root of 0.5), 0.2 as 58 %, 0.3 as 67 %.
  auto volumes = Percentages(*Pactl({"get-sink-volume", head.c_str()}));
  EXPECT_EQ(volumes, (std::vector<int>{100, 79, 100, 100, 58, 58, 0, 100}));
  EXPECT_NE(Pactl({"list", "sinks"})->find("Channel Map: front-left,front-right,front-center,"
                                             "lfe,side-left,side-right,rear-left,rear-right"),
            std::string::npos);

  // A slider move changes the volumes of the same sink.
  ASSERT_EQ(core_->Handle(97, Virtual71({0.3f, 0.5f, 1.0f, 1.0f, 0.2f, 0.2f, 0.0f, 1.0f}), replies),
            kOk);
  EXPECT_EQ(effects_->Head(), head);
  EXPECT_EQ(Percentages(*Pactl({"get-sink-volume", head.c_str()}))[0], 67);

  // Off: the stream goes back to the headset and the user's default comes back.
  ASSERT_EQ(Request(*core_, 96, {0}), kOk);
  EXPECT_TRUE(OurModules().empty());
  EXPECT_EQ(StreamSink(), "zt_sink");
  EXPECT_EQ(DefaultSink(), "speakers");
}

TEST_F(PulseEffectsTest, EverythingStacksAndGoesWhenTheDriverEnds) {
  Play();
  ASSERT_EQ(Request(*core_, 80, {1}), kOk);
  ASSERT_EQ(Request(*core_, 49, {2}), kOk);
  ASSERT_EQ(Request(*core_, 48, {1}), kOk);
  ASSERT_EQ(Request(*core_, 96, {1}), kOk);
  ASSERT_TRUE(applied_) << effects_->Problem();
  EXPECT_EQ(OurModules().size(), 3u);
  EXPECT_EQ(StreamSink(), effects_->Head());
  effects_.reset();
  EXPECT_TRUE(OurModules().empty());
  EXPECT_EQ(StreamSink(), "zt_sink");
  EXPECT_EQ(DefaultSink(), "zt_sink");
}

TEST_F(PulseEffectsTest, AKilledDriversLeftoversAreRemovedByTheNextOne) {
  // What a driver killed with SIGKILL leaves: a filter sink of ours with the stream on it.
  ASSERT_TRUE(Pactl({"load-module", "module-remap-sink",
                     "sink_name=zentak_virtual71_1 master=zt_sink channels=8 remix=yes"}));
  ASSERT_TRUE(Pactl({"load-module", "module-null-sink", "sink_name=other_program"}));
  ASSERT_EQ(OurModules().size(), 1u);
  effects_->RemoveStale();
  EXPECT_TRUE(OurModules().empty());
  EXPECT_NE(Pactl({"list", "sinks", "short"})->find("other_program"), std::string::npos);
}

}  // namespace
