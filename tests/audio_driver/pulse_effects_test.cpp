// The headset's sound effects on a real sound server (PulseAudio, and PipeWire with its
// PulseAudio front): the filter sinks the driver loads, where the streams and the default sink
// go, what a stream sounds like through them, and that nothing of ours stays loaded.
#include "audio_driver/pulse_effects.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QDeadlineTimer>
#include <QString>
#include <QThread>
#include <cstring>

#include "audio_driver/pulse_endpoint.h"
#include "sim/light_controller/emulated_light_controller.h"
#include "tests/audio_driver/pulse_server_fixture.h"
#include "tests/audio_driver/tone_levels.h"
#include "tests/support/temp_dir.h"

using namespace audio_driver;

namespace {

class PulseEffectsTest : public SoundServerTest {
 protected:
  void SetUp() override {
    SoundServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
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
    SoundServerTest::TearDown();
  }

  // A program playing into the headset's sink.
  void Play() {
    player_.setStandardInputFile("/dev/zero");
    player_.start("pacat", {"--playback", "--raw", "--device=zt_sink", "--client-name=game"});
    ASSERT_TRUE(player_.waitForStarted(5000));
    ASSERT_EQ(StreamSinkBecomes("zt_sink"), "zt_sink");
  }
  // The stream's sink once it is `sink`, or what it is on at the deadline: a server moves streams
  // after it answered the request that made it move them.
  std::string StreamSinkBecomes(const std::string& sink) {
    std::string now = StreamSink();
    const QDeadlineTimer deadline(5000);
    while (now != sink && !deadline.hasExpired()) {
      player_.waitForFinished(50);
      now = StreamSink();
    }
    return now;
  }
  // The sink that the playing program's stream is on, by name.
  std::string StreamSink() {
    auto inputs = Pactl({"list", "sink-inputs"});
    auto sinks = Pactl({"list", "sinks", "short"});
    if (!inputs || !sinks) return {};
    // The block of the game's stream: its own "Sink:" line, not one of a stream listed before.
    QRegularExpression re("Sink: (\\d+)\n(?:(?!Sink Input #)[\\s\\S])*?application.name = \"game\"");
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
  // The default sink once it is `name`, or as it stands after three seconds (PipeWire's
  // session manager makes a chosen default the default a moment after it was chosen).
  std::string DefaultSinkBecoming(const std::string& name) {
    std::string now = DefaultSink();
    for (QDeadlineTimer deadline(3000); now != name && !deadline.hasExpired(); now = DefaultSink())
      QThread::msleep(20);
    return now;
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

  // The level of each tone heard, in dB: played into the default sink (where a game started
  // now would play) and recorded on the headset sink's monitor. A recording with a gap (the
  // machine too busy to feed the stream) is made again, up to three times.
  std::vector<double> TonesHeard() {
    std::vector<double> levels;
    for (int attempt = 0; attempt < 3 && levels.empty(); ++attempt) levels = RecordTones();
    if (levels.empty()) ADD_FAILURE() << "the tones were not heard steadily on the headset's sink";
    return levels;
  }
  std::vector<double> RecordTones() {
    constexpr int kRate = 48000;
    // A generous buffer: on a busy machine a short one runs dry, and the gaps would read as a
    // lower level.
    const QStringList format = {"--raw", "--format=float32le", "--rate=48000", "--channels=2",
                                "--latency-msec=250"};
    const auto mix = tone_levels::StereoToneMix(kTones, 0.05, kRate, 1.2);
    const std::string played = (dir_ / "played.raw").string(), heard = (dir_ / "heard.raw").string();
    TempDir::Write(played, std::string(reinterpret_cast<const char*>(mix.data()),
                                       mix.size() * sizeof(float)));
    QProcess recorder;
    recorder.setStandardOutputFile(QString::fromStdString(heard));
    recorder.start("parec", QStringList{"--device=zt_sink.monitor", "--client-name=listener"} + format);
    EXPECT_TRUE(recorder.waitForStarted(5000));
    for (int i = 0; i < 100 && Pactl({"list", "source-outputs"})->find("listener") == std::string::npos; ++i)
      recorder.waitForFinished(20);
    QProcess player;
    player.setStandardInputFile(QString::fromStdString(played));
    player.start("pacat", QStringList{"--playback", "--client-name=tones"} + format);
    EXPECT_TRUE(player.waitForFinished(10000));
    recorder.terminate();
    recorder.waitForFinished(5000);

    const std::string bytes = TempDir::Read(heard);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    const auto start = tone_levels::SoundStart(samples, kRate, 0.01);
    // Past the filters' settling, half a second of steady sound.
    const std::size_t first = start.value_or(0) + kRate * 3 / 10, count = kRate / 2;
    std::vector<double> levels;
    if (!start || 2 * (first + count) > samples.size() ||
        !tone_levels::Steady(samples, kRate, first, count, 1.0))
      return levels;
    for (double f : kTones) levels.push_back(tone_levels::ToneLevelDb(samples, kRate, f, first, count));
    return levels;
  }
  // Tones at band centres of the equaliser, apart enough not to leak into each other, and the
  // bands they sit on.
  static inline const std::vector<double> kTones = {100, 220, 440, 880, 1750, 3500, 10000};
  static constexpr int kToneBands[] = {1, 3, 5, 7, 9, 11, 13};

  TempDir dir_;
  std::unique_ptr<PulseEndpoint> endpoint_;
  std::unique_ptr<PulseEffects> effects_;
  light::EmulatedLightController controller_;
  std::unique_ptr<DriverCore> core_;
  bool applied_ = false;
  QProcess player_;
};

TEST_P(PulseEffectsTest, ATheaterPresetPutsTheEqualiserWithItsGainsInFrontOfTheHeadset) {
  Play();
  ASSERT_EQ(Request(*core_, 49, {1}), kOk);
  ASSERT_EQ(Request(*core_, 48, {1}), kOk);
  ASSERT_TRUE(applied_) << effects_->Problem();
  auto modules = OurModules();
  ASSERT_EQ(modules.size(), 1u);
  EXPECT_NE(modules[0].find("module-ladspa-sink"), std::string::npos);
  // The gains less the plugin's own 2.8 dB.
  EXPECT_NE(modules[0].find("label=mbeq control=3.2,2.2,1.2,-0.8,-2.8,-3.8,-2.8,-1.8,-0.8,0.2,0.2,"
                            "0.2,0.2,1.2,0.2"),
            std::string::npos)
      << modules[0];
  EXPECT_NE(modules[0].find("sink_master=zt_sink"), std::string::npos);
  const std::string head = effects_->Head();
  EXPECT_EQ(StreamSinkBecomes(head), head);
  EXPECT_EQ(DefaultSink(), head);

  // Another preset replaces the sink; "DEFAULT" removes it and the stream is back.
  ASSERT_EQ(Request(*core_, 49, {4}), kOk);
  ASSERT_EQ(OurModules().size(), 1u);
  EXPECT_NE(OurModules()[0].find("control=-8.8,-7.8"), std::string::npos);
  EXPECT_EQ(StreamSinkBecomes(effects_->Head()), effects_->Head());
  ASSERT_EQ(Request(*core_, 49, {0}), kOk);
  ASSERT_EQ(Request(*core_, 48, {0}), kOk);
  EXPECT_TRUE(OurModules().empty());
  EXPECT_EQ(StreamSinkBecomes("zt_sink"), "zt_sink");
  EXPECT_EQ(DefaultSink(), "zt_sink");
}

TEST_P(PulseEffectsTest, TheaterAndCorridorAreHeardWithTheirBandGains) {
  const auto flat = TonesHeard();
  ASSERT_EQ(flat.size(), kTones.size());
  ASSERT_EQ(Request(*core_, 48, {1}), kOk);
  for (int preset : {1, 4}) {  // THEATER, CORRIDOR
    SCOPED_TRACE(preset);
    ASSERT_EQ(Request(*core_, 49, {std::uint32_t(preset)}), kOk);
    ASSERT_TRUE(applied_) << effects_->Problem();
    const auto heard = TonesHeard();
    ASSERT_EQ(heard.size(), kTones.size());
    for (std::size_t i = 0; i < kTones.size(); ++i) {
      EXPECT_NEAR(heard[i] - flat[i], PresetGains(preset)[kToneBands[i]], 1.5)
          << kTones[i] << " Hz";
    }
  }
}

TEST_P(PulseEffectsTest, VirtualSevenOneJoiningTheEqualiserKeepsTheDefaultOnTheChain) {
  ASSERT_EQ(Request(*core_, 49, {1}), kOk);
  ASSERT_EQ(Request(*core_, 48, {1}), kOk);
  ASSERT_TRUE(applied_) << effects_->Problem();
  EXPECT_EQ(DefaultSinkBecoming(effects_->Head()), effects_->Head());
  ASSERT_EQ(Request(*core_, 96, {1}), kOk);
  ASSERT_TRUE(applied_) << effects_->Problem();
  const std::string head = effects_->Head();
  EXPECT_NE(head.find("virtual71"), std::string::npos);
  EXPECT_EQ(DefaultSinkBecoming(head), head);
  // A game started now plays into the head of the chain.
  player_.setStandardInputFile("/dev/zero");
  player_.start("pacat", {"--playback", "--raw", "--client-name=game"});
  ASSERT_TRUE(player_.waitForStarted(5000));
  EXPECT_EQ(StreamSinkBecomes(head), head);
  // And back to the equaliser alone.
  ASSERT_EQ(Request(*core_, 96, {0}), kOk);
  EXPECT_EQ(DefaultSinkBecoming(effects_->Head()), effects_->Head());
  EXPECT_EQ(StreamSinkBecomes(effects_->Head()), effects_->Head());
}

TEST_P(PulseEffectsTest, VirtualSevenOneIsAnEightChannelDefaultSinkWhoseVolumesFollowTheLevels) {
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
  EXPECT_EQ(StreamSinkBecomes(head), head);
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
  EXPECT_EQ(StreamSinkBecomes("zt_sink"), "zt_sink");
  EXPECT_EQ(DefaultSink(), "speakers");
}

TEST_P(PulseEffectsTest, EverythingStacksAndGoesWhenTheDriverEnds) {
  Play();
  ASSERT_EQ(Request(*core_, 80, {1}), kOk);
  ASSERT_EQ(Request(*core_, 49, {2}), kOk);
  ASSERT_EQ(Request(*core_, 48, {1}), kOk);
  ASSERT_EQ(Request(*core_, 96, {1}), kOk);
  ASSERT_TRUE(applied_) << effects_->Problem();
  EXPECT_EQ(OurModules().size(), 3u);
  EXPECT_EQ(StreamSinkBecomes(effects_->Head()), effects_->Head());
  effects_.reset();
  EXPECT_TRUE(OurModules().empty());
  EXPECT_EQ(StreamSinkBecomes("zt_sink"), "zt_sink");
  EXPECT_EQ(DefaultSink(), "zt_sink");
}

TEST_P(PulseEffectsTest, AKilledDriversLeftoversAreRemovedByTheNextOne) {
  // What a driver killed with SIGKILL leaves: a filter sink of ours with the stream on it.
  ASSERT_TRUE(Pactl({"load-module", "module-remap-sink",
                     "sink_name=zentak_virtual71_1 master=zt_sink channels=8 remix=yes"}));
  ASSERT_TRUE(Pactl({"load-module", "module-null-sink", "sink_name=other_program"}));
  ASSERT_EQ(OurModules().size(), 1u);
  effects_->RemoveStale();
  EXPECT_TRUE(OurModules().empty());
  EXPECT_NE(Pactl({"list", "sinks", "short"})->find("other_program"), std::string::npos);
}

ON_BOTH_SOUND_SERVERS(PulseEffectsTest);

}  // namespace
