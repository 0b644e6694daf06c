// The headset class against the reference driver, over the real link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "common/ini_file.h"
#include "device/headset/audio_requests.h"
#include "device/light_sync_record.h"
#include "tests/device/headset/headset_fixture.h"

using namespace headset;

namespace {

using HeadsetClassTest = HeadsetFixture;

// Only the headset object is created here and StartDriver is never called, so no server answers
// the link. Polling therefore matches nothing, and a direct request through the link fails with
// -1.
TEST_F(HeadsetClassTest, WithoutTheDriverTheInterfaceIsNeverMatched) {
  CreateHeadset();  // no driver linked
  emulated.Plug();
  pump.ProcessMessages();
  EXPECT_EQ(headset->PollInterface(), 0);
  EXPECT_FALSE(headset->IsUsable());
  EXPECT_EQ(link.DriverRequest(1, {}), -1);
}

TEST_F(HeadsetClassTest, AttachReadsTheVersionAdoptsAValidLightBlockAndTicks) {
  // The block's two trailing bytes are zero here. Whether it is adopted rests on the controller
  // state set by the following write, in contrast to the 0xDE 0xAD block used in the next tests.
  controller.SetLightBlock({0x21, 0x82, 9, 8, 7, 0, 0});
  controller.Write(0x03, std::vector<std::uint8_t>{0x82});  // stores the block's checksum
  // Attach starts the driver, creates the headset, plugs the emulated interface, requires
  // PollInterface to return 1 and then clears the request log.
  Attach();
  EXPECT_EQ(headset->secondaryVersion, 0x0100);
  EXPECT_TRUE(headset->stateLoaded);
  // Attaching starts the controller's tick exactly once.
  EXPECT_EQ(controller.TickCount(), 1);
  // The block read back is now the active profile's, on disk as well.
  EXPECT_EQ(0, std::memcmp(headset->Profiles().Profile(0).light, controller.LightBlock().data(), 7));
  HeadsetProfile onDisk;
  ASSERT_TRUE(HeadsetProfileStore::ReadProfileFile(HeadsetProfileStore::ProfileFilePath(0), onDisk));
  EXPECT_EQ(onDisk.light[2], 9);
  // An adopted block leaves no marker on the controller, unlike a replaced block, which leaves
  // 0xCD.
  EXPECT_TRUE(controller.Markers().empty());
}

TEST_F(HeadsetClassTest, ALightBlockWithAWrongChecksumIsReplacedByTheHostBlock) {
  controller.SetLightBlock({0x21, 0x82, 9, 8, 7, 0xDE, 0xAD});
  Attach();
  const auto& host = headset->Profiles().Profile(0).light;
  // The value 255 is the third byte of the factory block 0x32 0x01 0xFF 0 0, so the host kept its
  // own profile rather than the controller's 9.
  EXPECT_EQ(host[2], 255);  // not adopted
  EXPECT_EQ(0, std::memcmp(controller.LightBlock().data(), host, 7));
  ASSERT_EQ(controller.Markers().size(), 1u);
  EXPECT_EQ(controller.Markers()[0], 0xCD);
}

// Profile 1 is written to disk before attaching, so the test can check that replacing the block
// rewrites only what it must and leaves this file's name and preset.
TEST_F(HeadsetClassTest, ABadLightBlockOnAttachKeepsTheOtherProfileFiles) {
  HeadsetProfile mine;
  ResetProfileToDefaults(mine, 1);
  mine.SetName(u"MINE");
  mine.preset = 3;
  ASSERT_TRUE(HeadsetProfileStore::WriteProfileFile(HeadsetProfileStore::ProfileFilePath(1), mine));
  controller.SetLightBlock({0x21, 0x82, 9, 8, 7, 0xDE, 0xAD});
  Attach();
  EXPECT_EQ(controller.Markers().size(), 1u);  // the host's profile was written
  HeadsetProfile onDisk;
  ASSERT_TRUE(HeadsetProfileStore::ReadProfileFile(HeadsetProfileStore::ProfileFilePath(1), onDisk));
  EXPECT_EQ(onDisk.Name(), u"MINE");
  EXPECT_EQ(onDisk.preset, 3);
}

TEST_F(HeadsetClassTest, AttachingAgainRewritesNoUnchangedProfileFile) {
  controller.SetLightBlock({0x21, 0x82, 9, 8, 7, 0, 0});
  controller.Write(0x03, std::vector<std::uint8_t>{0x82});  // a valid block: adopted
  Attach();
  // Collects the inode numbers of profile files 0 to 4. A failed stat is reported with the file's
  // index.
  auto inodes = [] {
    std::vector<std::uint64_t> out;
    for (int n = 0; n < 5; ++n) {
      struct stat st {};
      EXPECT_EQ(::stat(HeadsetProfileStore::ProfileFilePath(n).c_str(), &st), 0) << n;
      out.push_back(st.st_ino);
    }
    return out;
  };
  const auto before = inodes();
  emulated.Unplug();
  pump.ProcessMessages();
  // In these tests PollInterface yields 1 when an interface attaches, -1 when it leaves, and 0
  // when nothing changed or nothing matched.
  EXPECT_EQ(headset->PollInterface(), -1);
  emulated.Plug();
  pump.ProcessMessages();
  ASSERT_EQ(headset->PollInterface(), 1);
  EXPECT_EQ(inodes(), before);  // an atomic save would have replaced the file
}

TEST_F(HeadsetClassTest, AHeadsetOutOfRangeDoesNotKeepTheNextOneFromMatching) {
  StartDriver();
  CreateHeadset();
  // A second emulated headset on the same bus reports version 0x0000. It is still attached (result
  // 1) but flagged as out of firmware range.
  sim::EmulatedHeadset old(bus, {.version = 0x0000});
  old.Plug();
  pump.ProcessMessages();
  ASSERT_EQ(headset->PollInterface(), 1);
  EXPECT_FALSE(headset->firmwareInRange);
  old.Unplug();
  pump.ProcessMessages();
  EXPECT_EQ(headset->PollInterface(), -1);
  emulated.Plug();
  pump.ProcessMessages();
  EXPECT_EQ(headset->PollInterface(), 1);
  EXPECT_TRUE(headset->firmwareInRange);
  // The fixture's emulated headset reports 0x0100, which counts as in range.
  EXPECT_EQ(headset->hidVersion, 0x0100);
}

TEST_F(HeadsetClassTest, APassNestedInTheIdentificationWaitAndTheOuterPassAgree) {
  StartDriver();
  CreateHeadset();
  int identificationReads = 0;
  // Fails only the first three reads of the identification register and lets every write through.
  // The outer pass must therefore retry and wait on the event loop between reads.
  controller.fault = [&](std::uint8_t reg, bool write) {
    return !write && reg == kLightIdent && ++identificationReads <= 3;
  };
  emulated.Plug();
  pump.ProcessMessages();
  // Another interface arrives while the outer pass waits between identification reads.
  int nested = 0;
  // The posted task runs while the outer pass waits. The nested call performs the attach and
  // returns 1, so the outer call finds nothing left to do and returns 0.
  pump.Post([&] { nested = headset->PollInterface(); });
  EXPECT_EQ(headset->PollInterface(), 0);
  EXPECT_EQ(nested, 1);
  ASSERT_TRUE(headset->IsUsable());
  EXPECT_TRUE(headset->hidInterface->IsCheckedOut());
  EXPECT_EQ(headset->PollInterface(), 0);  // still attached, nothing changed
  EXPECT_TRUE(headset->IsUsable());
}

TEST_F(HeadsetClassTest, ADriverThatStopsAnsweringHoldsTheIdentificationOnlyWithinItsLimit) {
  StartDriver();
  CreateHeadset();
  // A short timeout keeps each unanswered request brief, so the number of tries stays measurable.
  link.SetRequestTimeout(200);
  int reads = 0;
  // The server leaves every code 4 request without an answer and counts how many arrive.
  server.leavesUnanswered = [&](std::uint32_t code) {
    if (code == 4) ++reads;  // the light reads
    return code == 4;
  };
  emulated.Plug();
  pump.ProcessMessages();
  EXPECT_EQ(headset->PollInterface(), 0);
  EXPECT_FALSE(headset->IsUsable());
  // Each unanswered read times out; without a limit all hundred tries would be made one by one.
  EXPECT_GT(reads, 0);
  EXPECT_LT(reads, 100);
}

TEST_F(HeadsetClassTest, AWrongIdentificationValueIsNotOurHeadset) {
  // This data-directory file sets LightCtrlId to 1111, where the fixture's resource file has 5A50.
  // The headset then expects an identification the emulated controller does not report.
  LinkSandbox::WriteFile(sandbox.Root() / "data" / "headset_config.ini",
                         "[Setting]\nVID=1209\nPID=5A50\nActiveProfile=0\nLightCtrlId=1111\n");
  StartDriver();
  CreateHeadset();
  EXPECT_EQ(headset->Identification(), 0x1111);
  emulated.Plug();
  pump.ProcessMessages();
  EXPECT_EQ(headset->PollInterface(), 0);
  EXPECT_FALSE(headset->IsUsable());
}

TEST_F(HeadsetClassTest, EqualiserPresetsGoOutWithTheMatchingSwitch) {
  Attach();
  struct Case {
    std::uint8_t preset;
    std::uint32_t on;
  };
  // There are two cases: preset 0 goes out with the switch value 0, and preset 3 with 1.
  for (Case c : {Case{0, 0}, Case{3, 1}}) {
    log.clear();
    headset->Current().preset = c.preset;
    headset->Current().micMute = 1;
    headset->Current().surround = 1;
    headset->Current().virtual71 = 1;
    headset->ApplyAudioSettings();
    auto requests = Requests();
    // The seven requests are: mic mute 16 with 1, then 64 with 0 and 80 with 1, preset 49, switch
    // 48, the 68-byte channel payload 97, and virtual 7.1 as 96.
    ASSERT_EQ(Codes(), (std::vector<std::uint32_t>{16, 64, 80, 49, 48, 97, 96}));
    EXPECT_EQ(Value(requests[0]), 1u);
    EXPECT_EQ(Value(requests[1]), 0u);
    EXPECT_EQ(Value(requests[2]), 1u);
    EXPECT_EQ(Value(requests[3]), c.preset);
    EXPECT_EQ(Value(requests[4]), c.on);
    EXPECT_EQ(requests[5].payload.size(), 68u);
    EXPECT_EQ(Value(requests[6]), 1u);
    // Each request was preceded by the "is the headset known" check.
    EXPECT_EQ(log.size(), 14u);
  }
  // The driver core keeps the values from the last case.
  EXPECT_EQ(core.Effects().preset, 3);
  EXPECT_TRUE(core.Effects().equaliserOn);
}

TEST_F(HeadsetClassTest, LightCommandsBeyond256BytesFailWithoutARequest) {
  Attach();
  // 257 bytes is one byte beyond the limit. Both the send and the read refuse before any request
  // is made, so the log stays empty.
  std::vector<std::uint8_t> data(257, 1);
  EXPECT_FALSE(headset->SendLightCommand(0x02, data));
  std::uint8_t buffer[257];
  EXPECT_FALSE(headset->ReadLightCommand(0x02, buffer, true));
  EXPECT_TRUE(log.empty());
  // Without firmware in range nothing goes out either.
  headset->firmwareInRange = false;
  EXPECT_FALSE(headset->SendLightCommand(0x03, std::vector<std::uint8_t>{1}));
  EXPECT_TRUE(log.empty());
}

TEST_F(HeadsetClassTest, RefreshTakesTheLiveAudioStateAndKeepsFieldsOfFailedReads) {
  Attach();
  // These values go straight into the driver's own audio state. The refresh reads them with
  // requests 33, 36, 37 and 18.
  audio.SetLeftRight(40, 20);
  audio.SetMute(true);
  audio.SetMicVolume(66);
  headset->Current().mute = 0x02;
  headset->Current().micMute = 1;
  headset->RefreshAudioState();
  EXPECT_EQ(Codes(), (std::vector<std::uint32_t>{33, 36, 37, 18}));
  EXPECT_EQ(headset->Current().leftVolume, 40);
  EXPECT_EQ(headset->Current().rightVolume, 20);
  // Here the master volume equals the left value: 40, with right at 20.
  EXPECT_EQ(headset->Current().masterVolume, 40);
  EXPECT_EQ(headset->Current().mute, 0x03);  // bit 0 from the driver, the rest kept
  EXPECT_EQ(headset->Current().micVolume, 66);
  EXPECT_EQ(headset->Current().micMute, 1);  // not read back

  // The driver gone: every field stays.
  server.Stop();
  audio.SetLeftRight(1, 1);
  headset->RefreshAudioState();
  EXPECT_EQ(headset->Current().leftVolume, 40);
}

TEST_F(HeadsetClassTest, CommitWritesFilesAppliesAndMarksTheControllerAndTheTimerFollowsPageZero) {
  Attach();
  // Switches to profile 2 and edits its colour byte before committing. The log is cleared so that
  // only the commit's requests are checked.
  headset->SelectProfile(2);
  headset->Current().light[2] = 10;
  log.clear();
  headset->CommitProfile(true);
  EXPECT_EQ(headset->activeProfile, 2);
  EXPECT_EQ(headset->chosenProfile, 2);
  EXPECT_EQ(ini::ReadValue(paths::DataFile("headset_config.ini"), "Setting", "ActiveProfile"), "2");
  HeadsetProfile onDisk;
  ASSERT_TRUE(HeadsetProfileStore::ReadProfileFile(HeadsetProfileStore::ProfileFilePath(2), onDisk));
  EXPECT_EQ(onDisk.light[2], 10);
  EXPECT_TRUE(LightBlockValid(onDisk.light));
  auto writes = LightWrites();
  // The commit sends two light writes: the whole seven-byte block through sub-command 0x02, then
  // the marker 0xCD through 0x99.
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].first, 0x02);
  EXPECT_EQ(writes[0].second.size(), 7u);
  EXPECT_EQ(writes[1], (std::pair<std::uint8_t, std::vector<std::uint8_t>>{0x99, {0xCD}}));
  EXPECT_EQ(controller.LightBlock()[2], 10);
  EXPECT_TRUE(window.Called("EnterBusy"));

  // Page 1 stops the audio timer, and returning to page 0 starts it again.
  headset->ShowPage(1);
  EXPECT_FALSE(headset->AudioTimerRunning());
  headset->ShowPage(0);
  EXPECT_TRUE(headset->AudioTimerRunning());
  // What the running timer refreshes, and when it holds back, is a matter of the pages.
}

TEST_F(HeadsetClassTest, LightSyncPreviewsOnlyChangesAndRestoresTheOwnLighting) {
  Attach();
  // A copy of the profile's light block, taken before any sync, so the later restore can be
  // compared against it.
  const std::array<std::uint8_t, 7> own = [&] {
    std::array<std::uint8_t, 7> b;
    std::memcpy(b.data(), headset->Current().light, 7);
    return b;
  }();
  // Same colour (red) and effect (breathing): only speed and brightness change.
  LightSyncSettings sync;
  sync.speed = 0;
  sync.brightness = 2;
  headset->ApplyLightSyncSettings(&sync, false);
  EXPECT_TRUE(headset->LightSyncRunning());
  auto writes = LightWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0], (std::pair<std::uint8_t, std::vector<std::uint8_t>>{0x02, {0x21}}));

  log.clear();
  // The colour is packed 0x00BBGGRR and goes out as red, green, blue through sub-command 0x04. The
  // 0x80 bit in the 0x03 byte accompanies random mode, as with the RGB mode button on the lighting
  // page.
  sync.colour = 0x00030201;  // blue 3, green 2, red 1
  sync.effect = 7;           // unknown: keeps breathing
  sync.randomMode = 1;
  headset->ApplyLightSyncSettings(&sync, false);
  writes = LightWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0], (std::pair<std::uint8_t, std::vector<std::uint8_t>>{0x04, {1, 2, 3}}));
  EXPECT_EQ(writes[1], (std::pair<std::uint8_t, std::vector<std::uint8_t>>{0x03, {0x81}}));

  log.clear();
  // A null setting ends the sync. The profile's block is restored and its first five bytes are
  // sent, leaving out the two trailing checksum bytes.
  headset->ApplyLightSyncSettings(nullptr, false);
  EXPECT_FALSE(headset->LightSyncRunning());
  EXPECT_EQ(0, std::memcmp(headset->Current().light, own.data(), 7));
  writes = LightWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].first, 0x02);
  EXPECT_EQ(writes[0].second, std::vector<std::uint8_t>(own.begin(), own.begin() + 5));

  // Nothing running and no record: nothing at all.
  log.clear();
  // Calling again with no sync running and no record produces no requests at all.
  headset->ApplyLightSyncSettings(nullptr, false);
  EXPECT_TRUE(log.empty());
}

TEST_F(HeadsetClassTest, APermanentSyncRecordStaysInTheProfile) {
  Attach();
  // Applied as permanent, the record changes the profile and the controller and starts no sync.
  // The colour 0x00FF0000 ends up as the bytes 0, 0, 255.
  LightSyncRecord record{};
  record.effect = 2;
  record.brightness = 1;
  record.speed = 2;
  record.color = 0x00FF0000;  // blue
  headset->ApplyLightSync(&record, true);
  EXPECT_FALSE(headset->LightSyncRunning());
  const std::uint8_t expected[5] = {0x13, 0x02, 0, 0, 255};
  EXPECT_EQ(0, std::memcmp(headset->Current().light, expected, 5));
  EXPECT_EQ(0, std::memcmp(controller.LightBlock().data(), expected, 5));
  // Ending a sync that is not running restores nothing.
  log.clear();
  headset->ApplyLightSync(nullptr, false);
  EXPECT_TRUE(log.empty());
}

TEST_F(HeadsetClassTest, DestructionSwitchesEffectsOff) {
  Attach();
  // Destroying the headset sends 64, 48, 80 and 96, each with the value 0.
  headset.reset();
  ASSERT_EQ(Codes(), (std::vector<std::uint32_t>{64, 48, 80, 96}));
  for (const auto& r : Requests()) EXPECT_EQ(Value(r), 0u);
}

TEST_F(HeadsetClassTest, ClosingForExitMarksTheControllerAndSwitchesEffectsOffBeforeTheLoopEnds) {
  Attach();
  // Closing for exit sends a light write (request 3) carrying the marker 0x32 before the loop
  // ends.
  headset->OnMainWindowClosing(true);
  ASSERT_FALSE(controller.Markers().empty());
  EXPECT_EQ(controller.Markers().back(), 0x32);
  // The tear-down destroys the headset after the message loop ended: waits return at once then.
  pump.Terminate();
  headset.reset();
  ASSERT_EQ(Codes(), (std::vector<std::uint32_t>{3, 64, 48, 80, 96}));
  // The first request is the closing light write, so only the four effect switches that follow are
  // checked for zero.
  for (std::size_t i = 1; i < Requests().size(); ++i) EXPECT_EQ(Value(Requests()[i]), 0u);
}

TEST_F(HeadsetClassTest, TheAudioRefreshRunsOnlyWhileItsPageIsOnTheScreen) {
  Attach();
  // The timer runs only while the window is visible on the audio page. Each following step hides
  // the page in a different way.
  headset->Reload(false);  // the window loaded while hidden ("Hide")
  EXPECT_FALSE(headset->AudioTimerRunning());
  headset->Reload(true);  // shown, on the audio page
  EXPECT_TRUE(headset->AudioTimerRunning());
  headset->OnMainWindowClosing(false);  // hidden to the tray
  EXPECT_FALSE(headset->AudioTimerRunning());
  headset->Reload(true);
  // Passing -1 means another device takes over the page area.
  headset->BeforePageChange(-1);  // another device takes the page area
  EXPECT_FALSE(headset->AudioTimerRunning());
  headset->Reload(true);
  emulated.Unplug();
  pump.ProcessMessages();
  headset->PollInterface();
  EXPECT_FALSE(headset->AudioTimerRunning());
  // After the interface has gone, waiting 300 produces no requests, so no refresh is left behind.
  log.clear();
  pump.Sleep(300);
  EXPECT_TRUE(log.empty());
}

TEST_F(HeadsetClassTest, ResetRestoresTheFactoryProfileAndWritesIt) {
  Attach();
  headset->Current().micVolume = 3;
  headset->Current().light[0] = 0x11;
  // Resetting restores the factory profile: a mic volume of 25 and 0x32 as the first light byte.
  // Both reach the controller and profile file 0.
  headset->ResetProfile();
  EXPECT_EQ(headset->Current().micVolume, 25);
  EXPECT_EQ(controller.LightBlock()[0], 0x32);
  HeadsetProfile onDisk;
  ASSERT_TRUE(HeadsetProfileStore::ReadProfileFile(HeadsetProfileStore::ProfileFilePath(0), onDisk));
  EXPECT_EQ(onDisk.micVolume, 25);
}

}  // namespace
