// The mouse class with the emulated mouse from end to end: attaching, adopting or overwriting
// what the mouse holds, committing a change, and changes made on the mouse itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/bytes.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "device/mouse/button_catalogue.h"
#include "device/mouse/profile_defaults.h"
#include "device/mouse/profile_file.h"
#include "macro/macro_library.h"
#include "tests/device/mouse/vyk_mouse_fixture.h"

namespace mouse_test {
namespace {

namespace fs = std::filesystem;

// A button image made by the host's own model, for starting the emulated mouse from it.
std::vector<std::uint8_t> ImageOfFactoryProfileWith(void (*change)(mouse::MouseProfile&)) {
  // On the heap, since the record is over 43 000 bytes.
  auto profile = std::make_unique<mouse::MouseProfile>();
  mouse::ResetProfile(*profile, 0);
  change(*profile);
  // Rebuilds the button image from the button records, so the change reaches the blocks returned
  // below.
  mouse::RefreshDerived(*profile);
  // The image is eight 512-byte blocks, 4096 bytes.
  auto* b = reinterpret_cast<const std::uint8_t*>(profile->buttonImage);
  return {b, b + sizeof profile->buttonImage};
}

TEST_F(VykMouseTest, AttachingWithFreshDataCreatesTheProfilesAndLeavesTheMouseInStep) {
  // Attaches the emulated mouse with its default memory.
  Attach();
  for (int n = 0; n < 5; ++n) {
    const fs::path file = mouse::MouseProfileStore::ProfileFilePath(n);
    ASSERT_TRUE(fs::exists(file)) << n;
    EXPECT_EQ(fs::file_size(file), 43505u);
  }
  const mouse::MouseProfile& active = device->Profiles().Profile(device->activeProfile);
  EXPECT_EQ(MouseSettings(), SettingsOf(active));
  EXPECT_EQ(MouseButtons(), ImageOf(active));
  EXPECT_EQ(std::vector<std::uint8_t>(device->SettingsMirror().begin(), device->SettingsMirror().end()),
            MouseSettings());
  // What the mouse held was sound: taken over, nothing written back.
  EXPECT_EQ(emulated->CompletedWriteSequences(), 0);
  ASSERT_TRUE(emulated->LastTick());  // the tick report after attaching
  // The tick report went out no more than 5 units of the pump's clock before now.
  EXPECT_LE(platform::Elapsed(*emulated->LastTick(), pump.Now()), 5u);
  // Attaching also creates the data-side settings file.
  EXPECT_TRUE(fs::exists(paths::DataFile("vyk_mouse_config.ini")));
}

TEST_F(VykMouseTest, MouseContentIsTakenOverIntoTheActiveProfileAndSaved) {
  sim::MouseMemory memory;
  // 8 is one of the known report rate codes, so it is kept.
  memory.Settings()[0] = 8;   // 125 Hz
  memory.Settings()[36] = 7;  // a device byte the host only keeps
  memory.SealSettings();
  sim::EmulatedMouseOptions options;
  options.settingsImage.assign(memory.Settings().begin(), memory.Settings().end());
  // The mouse's valid settings replace the active profile's settings rather than being
  // overwritten.
  Attach(options);

  const mouse::MouseProfile& active = device->Profiles().Profile(0);
  EXPECT_EQ(active.settings.reportRate, 8);
  EXPECT_EQ(active.settings.deviceBytes[1], 7);
  EXPECT_EQ(emulated->CompletedWriteSequences(), 0);
  auto saved = std::make_unique<mouse::MouseProfile>();
  // Adoption writes nothing to the mouse but saves the adopted profile to its file.
  ASSERT_TRUE(mouse::ReadProfileFile(mouse::MouseProfileStore::ProfileFilePath(0), *saved));
  EXPECT_EQ(saved->settings.reportRate, 8);
}

TEST_F(VykMouseTest, DamagedMouseIsOverwrittenByTheHostProfile) {
  sim::EmulatedMouseOptions options;
  sim::MouseMemory other;
  other.Settings()[3] = 1;  // light speed 1, but the checksum is made wrong below
  options.settingsImage.assign(other.Settings().begin(), other.Settings().end());
  options.damagedSettingsChecksum = true;
  Attach(options);

  const mouse::MouseProfile& active = device->Profiles().Profile(0);
  // 3 is the factory light speed; the damaged mouse value of 1 was not adopted.
  EXPECT_EQ(active.settings.lightSpeed, 3);  // the host's profile was not touched
  // Exactly one write sequence replaced the damaged area.
  EXPECT_EQ(emulated->CompletedWriteSequences(), 1);
  EXPECT_EQ(MouseSettings(), SettingsOf(active));
  EXPECT_TRUE(emulated->Memory().SettingsValid());
  EXPECT_EQ(MouseButtons(), ImageOf(active));
}

TEST_F(VykMouseTest, DamagedButtonBlocksAreRewritten) {
  sim::EmulatedMouseOptions options;
  options.damagedButtonChecksums = true;
  Attach(options);
  EXPECT_EQ(emulated->CompletedWriteSequences(), 1);
  // All eight image blocks carry valid checksums again.
  for (std::size_t k = 0; k < 8; ++k) EXPECT_TRUE(emulated->Memory().ButtonBlockValid(k)) << k;
  EXPECT_EQ(MouseButtons(), ImageOf(device->Profiles().Profile(0)));
}

TEST_F(VykMouseTest, ButtonWithoutActionIdIsRepairedAndWrittenBack) {
  sim::EmulatedMouseOptions options;
  // Buttons 2 and 3 reach the mouse with action 0.
  options.buttonImage = ImageOfFactoryProfileWith([](mouse::MouseProfile& p) {
    p.Button(1).block = mouse::CatalogueBlock("CloseWindow");
    p.Button(1).block.action = 0;
    p.Button(2).block = mouse::CatalogueBlock("MouseBtnMid");
    p.Button(2).block.action = 0;
    p.Button(2).block.eventCount = 3;  // matches nothing
  });
  Attach(options);
  const mouse::MouseProfile& active = device->Profiles().Profile(0);
  // CloseWindow's block still matches the catalogue, so its action 48 is restored.
  EXPECT_EQ(active.Button(1).block.action, 48);
  // Three events match no catalogue entry, so the button gets 77, the action of a button that is
  // off.
  EXPECT_EQ(active.Button(2).block.action, 77);
  EXPECT_EQ(emulated->CompletedWriteSequences(), 1);
  // Byte 1 of a block holds its action; button 2 fills the first half of block 1 at 512.
  EXPECT_EQ(emulated->Memory().Buttons()[512 + 1], 48);  // button 2 opens block 1
  EXPECT_EQ(emulated->Memory().Buttons()[1024 + 1], 77);
  EXPECT_EQ(MouseButtons(), ImageOf(active));
}

TEST_F(VykMouseTest, MacroOnTheMouseGoesIntoTheMacroLibrary) {
  sim::EmulatedMouseOptions options;
  options.buttonImage = ImageOfFactoryProfileWith([](mouse::MouseProfile& p) {
    macro::FunctionBlock& b = p.Button(12).block;
    b = mouse::CatalogueBlock("MacroManagement");
    b.kind = 0x88;  // a macro that repeats until pressed again
    b.eventCount = 2;
    b.SetWord(0, 0x0004);
    b.SetWord(1, 0x4004);
    macro::FunctionBlock& keys = p.Button(13).block;  // Ctrl+Alt+A as the mouse keeps it
    keys = mouse::CatalogueBlock("HotKey");
    keys.eventCount = 4;
    keys.SetWord(0, 0x0100);
    keys.SetWord(1, 0x0000);
    keys.SetWord(2, 0x0400);
    keys.SetWord(3, 0x0004);
  });
  Attach(options);
  macro::MacroLibrary library;
  library.Load(false);
  ASSERT_EQ(library.Count(), 1);
  // The macro found on the mouse becomes one library entry with this generated name.
  EXPECT_EQ(library.Entry(0).Name(), u"[00000]");
  EXPECT_EQ(library.Entry(0).block.kind, 0x88);
  EXPECT_EQ(library.Entry(0).block.Word(1), 0x4004);
  const macro::FunctionRecord& button = device->Profiles().Profile(0).Button(12);
  EXPECT_EQ(button.Name(), u"[00000]");
  EXPECT_EQ(button.block.eventCount, 2);
  // Taking the macro into the library needs no write to the mouse.
  EXPECT_EQ(emulated->CompletedWriteSequences(), 0);
  // A key combination read back gets its modifier flags from its event words.
  const macro::FunctionRecord& keys = device->Profiles().Profile(0).Button(13);
  // Event words set modifier flags 0 and 2 and leave flag 1 clear.
  EXPECT_EQ(keys.modifiers[0], 1);
  EXPECT_EQ(keys.modifiers[1], 0);
  EXPECT_EQ(keys.modifiers[2], 1);
  EXPECT_EQ(keys.noModifier, 0);

  // The same macro on the mouse again takes the library's entry rather than a new one.
  emulated->Unplug();
  pump.ProcessMessages();
  emulated->Plug();
  // Reattaching finds the same macro on the mouse.
  pump.Advance(1);
  library.Load(false);
  // The existing entry matches, so no second one is added.
  EXPECT_EQ(library.Count(), 1);
}

TEST_F(VykMouseTest, CommittedDpiChangeReachesTheMouseMemory) {
  Attach();
  mouse::MouseSettingsBlock& s = device->Profiles().Current().settings;
  // Level 3's step is settings byte 5 + 5 × 3 + 1 = 21. Level 5's enabled flag is byte 5 + 5 × 5 =
  // 30.
  s.dpiLevels[3].step = 7;
  s.dpiLevels[5].enabled = 0;
  // Commit writes the mouse and saves the profile file, both checked below.
  device->CommitProfile(true);
  EXPECT_EQ(MouseSettings()[5 + 5 * 3 + 1], 7);
  EXPECT_EQ(MouseSettings()[5 + 5 * 5], 0);
  EXPECT_TRUE(emulated->Memory().SettingsValid());
  EXPECT_EQ(MouseSettings(), SettingsOf(device->Profiles().Current()));
  auto saved = std::make_unique<mouse::MouseProfile>();
  ASSERT_TRUE(mouse::ReadProfileFile(mouse::MouseProfileStore::ProfileFilePath(0), *saved));
  EXPECT_EQ(saved->settings.dpiLevels[3].step, 7);
}

TEST_F(VykMouseTest, CommittingAnotherProfileMakesItActive) {
  Attach();
  device->SelectProfile(3);
  device->Profiles().Current().settings.reportRate = 4;
  device->CommitProfile(true);
  EXPECT_EQ(device->activeProfile, 3);
  // Committing both selects the profile and makes it active, stored in the settings file.
  EXPECT_EQ(device->chosenProfile, 3);
  EXPECT_EQ(ini::ReadValue(paths::DataFile("vyk_mouse_config.ini"), "Setting", "ActiveProfile"), "3");
  EXPECT_EQ(MouseSettings(), SettingsOf(device->Profiles().Profile(3)));
}

TEST_F(VykMouseTest, ResetWritesTheFactoryProfileWhole) {
  Attach();
  device->Profiles().Current().settings.lightSpeed = 1;
  device->CommitProfile(true);
  emulated->ClearRequests();
  device->ResetProfile();
  // Resetting restores factory light speed 3 both in memory and on the mouse.
  EXPECT_EQ(device->Profiles().Current().settings.lightSpeed, 3);
  EXPECT_EQ(MouseSettings()[3], 3);
  EXPECT_EQ(Frames().size(), 1u + 1u + 8u * 10u + 1u);  // 2, 5, eight times 6 and 4 x 9, 7
}

TEST_F(VykMouseTest, MousesOwnDpiButtonUpdatesTheActiveProfile) {
  Attach();
  const int liveBefore = emulated->LiveSettingsCount();
  // Counts status refreshes of the pages.
  const int refreshesBefore = pages.statusParts;
  emulated->PressDpiUp();
  pump.Advance(5);
  const mouse::MouseSettingsBlock& s = device->Profiles().Profile(0).settings;
  // The factory level is 2, so one press on the mouse moves it to 3.
  EXPECT_EQ(s.dpiLevel, 3);
  EXPECT_EQ(device->SettingsMirror()[1], 3);
  EXPECT_EQ(pages.statusParts, refreshesBefore + 1);
  // The mouse sent exactly one live settings report, and the host took the new level from it.
  EXPECT_EQ(emulated->LiveSettingsCount(), liveBefore + 1);
  EXPECT_EQ((*emulated->LiveSettings())[1], 3);

  emulated->PressReportRate();
  emulated->PressLightEffect();
  pump.Advance(5);
  // Rate button: 1 becomes 8. Light button: factory 0x84 becomes 0x80.
  EXPECT_EQ(s.reportRate, 8);
  EXPECT_EQ(s.lightingMode, 0x80);
  // Committing afterwards keeps what the mouse chose.
  device->CommitProfile(true);
  EXPECT_EQ(MouseSettings()[0], 8);
  EXPECT_EQ(MouseSettings()[1], 3);
}

TEST_F(VykMouseTest, ReloadReadsTheFilesAndSelectsTheActiveProfile) {
  Attach();
  device->Profiles().Profile(0).settings.lightSpeed = 2;  // not committed
  device->currentProfile = 2;
  emulated->ClearRequests();
  // Reload discards the uncommitted change and returns to the active profile 0.
  device->Reload(true);
  EXPECT_EQ(device->currentProfile, 0);
  EXPECT_EQ(device->Profiles().Profile(0).settings.lightSpeed, 3);
  ASSERT_FALSE(Frames().empty());
  // The reload's first frame to the mouse.
  EXPECT_EQ(Frames()[0], (Frame{1, 0, 0}));
}

TEST_F(VykMouseTest, ImportRefreshesThePagesAndOwnFilesAreNotForeign) {
  Attach();
  device->Profiles().Profile(0).SetName(u"Exported");
  const fs::path exported = temp / "exported.VYK";
  EXPECT_TRUE(device->TransferProfile(false, 0, exported));
  const int refreshes = pages.all;
  // Import into profile 2 refreshes every page once; the failed import below does not.
  EXPECT_TRUE(device->TransferProfile(true, 2, exported));
  EXPECT_EQ(pages.all, refreshes + 1);
  EXPECT_EQ(device->Profiles().Profile(2).Name(), u"Exported");
  EXPECT_FALSE(device->TransferProfile(true, 2, temp / "missing.VYK"));
  EXPECT_EQ(pages.all, refreshes + 1);
  EXPECT_FALSE(device->IsForeignFile(mouse::MouseProfileStore::ProfileFilePath(2)));
  EXPECT_TRUE(device->IsForeignFile(exported));
  ASSERT_NE(device->ProfileRecord(-1).boundProgram, nullptr);
  // -1 gives the current profile's whole record, and index 5 gives no bound program.
  EXPECT_EQ(device->ProfileRecord(-1).record.size(), 43505u);
  EXPECT_EQ(device->ProfileRecord(5).boundProgram, nullptr);
}

TEST_F(VykMouseTest, AttachWritesTheActiveProfileNotTheOneOnlySelected) {
  CreateDevice();
  // The mouse is plugged in only after this change.
  device->SelectProfile(3);  // chosen in the selector, never applied
  device->Profiles().Profile(3).settings.lightSpeed = 1;
  sim::EmulatedMouseOptions options;
  options.damagedSettingsChecksum = true;
  PlugMouse(options);
  ASSERT_TRUE(device->IsUsable());
  EXPECT_EQ(emulated->CompletedWriteSequences(), 1);
  // The damaged mouse gets the active profile 0, not selected profile 3.
  EXPECT_EQ(MouseSettings(), SettingsOf(device->Profiles().Profile(0)));
  EXPECT_EQ(MouseSettings()[3], 3);
}

TEST_F(VykMouseTest, AMouseOutsideTheFirmwareRangeGetsNoSettings) {
  sim::EmulatedMouseOptions options;
  // A firmware version outside the range: the host sends it no settings.
  options.firmwareVersion = 0x0100;
  options.damagedSettingsChecksum = true;  // would be overwritten by a mouse in range
  options.damagedButtonChecksums = true;
  Attach(options);
  EXPECT_FALSE(device->firmwareInRange);
  device->SelectProfile(1);
  device->Profiles().Current().settings.lightSpeed = 1;
  device->CommitProfile(true);
  device->ResetProfile();
  device->OnMainWindowClosing(false);
  for (std::uint8_t command : emulated->Commands())
    EXPECT_TRUE(command == 1 || command == 3) << int(command);
  EXPECT_EQ(emulated->LiveSettingsCount(), 0);
  // Its damaged settings stay as they were.
  EXPECT_FALSE(emulated->Memory().SettingsValid());
  // The host still keeps what the user committed.
  auto saved = std::make_unique<mouse::MouseProfile>();
  ASSERT_TRUE(mouse::ReadProfileFile(mouse::MouseProfileStore::ProfileFilePath(1), *saved));
  // The file saved by the commit was then reset, so it holds 3.
  EXPECT_EQ(saved->settings.lightSpeed, 3);  // reset after the commit
}

TEST_F(VykMouseTest, ABlockWhoseWriteBrokeOffIsWrittenAgainByTheNextCommit) {
  Attach();
  // Button 11 fills the second half of block 2, since buttons b and b + 8 share a block.
  device->Profiles().Current().Button(10).block.action = 77;  // block 2
  device->Profiles().Current().Button(10).block.kind = 0;
  emulated->ClearRequests();
  // The emulated mouse stops answering after four replies, breaking the block write off.
  emulated->SetSilentAfter(4);  // 2, 6 and two pieces are answered
  device->CommitProfile(true);
  // The half-written block is left invalid.
  EXPECT_FALSE(emulated->Memory().ButtonBlockValid(2));

  emulated->SetSilent(false);
  emulated->ClearRequests();
  device->CommitProfile(true);
  const auto frames = Frames();
  // Only block 2 is rewritten: one frame addresses it, then its pieces.
  ASSERT_EQ(frames.size(), 1u + 1u + 9u + 1u);
  EXPECT_EQ(frames[1], (Frame{6, 0xC400, 0}));
  EXPECT_TRUE(emulated->Memory().ButtonBlockValid(2));
  EXPECT_EQ(MouseButtons(), ImageOf(device->Profiles().Current()));

  // The same for the settings area.
  device->Profiles().Current().settings.lightSpeed = 1;
  // Breaks the settings write after one reply.
  emulated->SetSilentAfter(1);
  device->CommitProfile(true);
  EXPECT_NE(MouseSettings()[3], 1);
  emulated->SetSilent(false);
  emulated->ClearRequests();
  device->CommitProfile(true);
  ASSERT_GE(Frames().size(), 2u);
  // The settings write covers all 59 bytes: 57 values and their checksum.
  EXPECT_EQ(Frames()[1], (Frame{5, 0xBE00, 59}));
  EXPECT_EQ(MouseSettings(), SettingsOf(device->Profiles().Current()));
}

TEST_F(VykMouseTest, UnpluggedInTheMiddleOfAWriteEndsCleanly) {
  Attach();
  // Unplugs the mouse during the write below.
  pump.PostAfter(20, [this] { emulated->Unplug(); });
  device->WriteDeviceProfile(true, true);
  EXPECT_FALSE(device->IsUsable());
  // The write returned with window.depth back at 0.
  EXPECT_EQ(window.depth, 0);
  pump.ProcessMessages();
  // Processing the unplug message drops the interface.
  EXPECT_FALSE(device->hidInterface);
  emulated->Plug();
  pump.Advance(1);
  // The interrupted write left erased blocks; the next attachment repairs them.
  EXPECT_EQ(MouseButtons(), ImageOf(device->Profiles().Profile(0)));
  EXPECT_TRUE(emulated->Memory().SettingsValid());
}

}  // namespace
}  // namespace mouse_test
