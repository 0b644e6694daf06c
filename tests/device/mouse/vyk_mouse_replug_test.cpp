// What the mouse holds survives what real hardware does: losing power and coming back at its
// factory state, a sleep with or without power, and leaving the bus in the middle of a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "device/mouse/button_catalogue.h"
#include "device/mouse/profile_file.h"
#include "tests/device/mouse/vyk_mouse_fixture.h"

namespace mouse_test {
namespace {

namespace fs = std::filesystem;

class VykMouseReplugTest : public VykMouseTest {
 protected:
  // Attaches the factory mouse and commits a profile that differs from its factory settings in
  // two places (the settings area only: the factory buttons stay).
  void AttachAndCommitChange() {
    Attach();
    mouse::MouseSettingsBlock& s = device->Profiles().Current().settings;
    s.lightSpeed = 1;
    s.dpiLevels[3].step = 7;
    device->CommitProfile(true);
    ASSERT_EQ(MouseSettings(), SettingsOf(device->Profiles().Profile(0)));
  }
  // Every file of the data folder with its bytes.
  std::map<std::string, std::string> DataFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(temp / "data"))
      if (entry.is_regular_file()) files[entry.path().string()] = TempDir::Read(entry.path());
    return files;
  }
  // The command codes that change the mouse's memory, in order.
  std::vector<std::uint8_t> WriteCommands() const {
    std::vector<std::uint8_t> out;
    for (const Frame& f : Frames())
      if (f.command != 1 && f.command != 3) out.push_back(f.command);
    return out;
  }
  // The mouse holds what profile 0 says, and profile 0's file is sound and says the same.
  void ExpectMouseAndFileHoldProfile0() {
    const mouse::MouseProfile& active = device->Profiles().Profile(0);
    EXPECT_EQ(MouseSettings(), SettingsOf(active));
    EXPECT_EQ(MouseButtons(), ImageOf(active));
    auto saved = std::make_unique<mouse::MouseProfile>();
    ASSERT_TRUE(mouse::ReadProfileFile(mouse::MouseProfileStore::ProfileFilePath(0), *saved));
    EXPECT_EQ(SettingsOf(*saved), SettingsOf(active));
    EXPECT_EQ(ImageOf(*saved), ImageOf(active));
  }
};

TEST_F(VykMouseReplugTest, AMouseThatLostPowerGetsTheActiveProfileBackAndNothingElse) {
  AttachAndCommitChange();
  const auto files = DataFiles();
  emulated->ClearRequests();
  emulated->LosePower(50);
  pump.Advance(60);
  ASSERT_TRUE(device->IsUsable());
  ASSERT_TRUE(device->stateLoaded);
  // The pages show what they showed before, and the mouse holds it again.
  const mouse::MouseSettingsBlock& s = device->Profiles().Profile(0).settings;
  EXPECT_EQ(s.lightSpeed, 1);
  EXPECT_EQ(s.dpiLevels[3].step, 7);
  ExpectMouseAndFileHoldProfile0();
  // Only the settings area was lost: one sequence writing it, no button block, no file touched.
  EXPECT_EQ(WriteCommands(), (std::vector<std::uint8_t>{2, 5, 7}));
  EXPECT_TRUE(DataFiles() == files) << "a data file changed";

  // Plugged out and in again without losing anything: nothing is written.
  emulated->Unplug();
  pump.ProcessMessages();
  emulated->ClearRequests();
  emulated->Plug();
  pump.Advance(10);
  ASSERT_TRUE(device->IsUsable());
  EXPECT_TRUE(WriteCommands().empty());
  EXPECT_TRUE(DataFiles() == files) << "a data file changed";
}

TEST_F(VykMouseReplugTest, ChangesMadeOnTheMouseBeforeItLostPowerAreKept) {
  AttachAndCommitChange();
  emulated->PressDpiUp();  // level 2 to 3, on the mouse only
  pump.Advance(5);
  ASSERT_EQ(device->Profiles().Profile(0).settings.dpiLevel, 3);
  emulated->LosePower(50);
  pump.Advance(60);
  ASSERT_TRUE(device->IsUsable());
  EXPECT_EQ(device->Profiles().Profile(0).settings.dpiLevel, 3);
  EXPECT_EQ(MouseSettings()[1], 3);
  EXPECT_TRUE(emulated->Memory().SettingsValid());
  ExpectMouseAndFileHoldProfile0();
}

// A mouse whose firmware hook leaves the bus (and comes back) when the command with the given
// code arrives for the n-th time, without answering it: a cable pulled in the middle of a write.
class MouseLeavingAt : public sim::EmulatedMouse {
 public:
  MouseLeavingAt(sim::SimHidBus& bus, std::uint8_t code, int nth)
      : EmulatedMouse(bus), code_(code), left_(nth) {}

 protected:
  bool HandleCommand(std::uint8_t code, std::uint16_t address, std::uint8_t length,
                     const std::uint8_t* payload) override {
    if (code == code_ && left_ > 0 && --left_ == 0) {
      Reenumerate(Identity(), 50);
      return false;
    }
    return EmulatedMouse::HandleCommand(code, address, length, payload);
  }

 private:
  std::uint8_t code_;
  int left_;
};

TEST_F(VykMouseReplugTest, AMouseUnpluggedPartWayThroughAWriteGetsTheRestWhenItReturns) {
  // Left after the settings were written, before the first button block (command 6), and during
  // a button block's pieces (the block is erased then).
  const struct {
    std::uint8_t code;
    int nth;
  } cases[] = {{6, 1}, {4, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.code));
    CreateDevice();
    emulated = std::make_unique<MouseLeavingAt>(bus, c.code, c.nth);
    emulated->Plug();
    pump.Advance(1);
    ASSERT_TRUE(device->stateLoaded);
    mouse::MouseProfile& profile = device->Profiles().Current();
    profile.settings.lightSpeed = 1;
    profile.Button(10).block = mouse::CatalogueBlock("CloseWindow");  // block 2
    device->CommitProfile(true);
    pump.Advance(60);
    ASSERT_TRUE(device->IsUsable());
    EXPECT_EQ(device->Profiles().Profile(0).settings.lightSpeed, 1);
    EXPECT_EQ(device->Profiles().Profile(0).Button(10).block.action, 48);
    EXPECT_TRUE(emulated->Memory().ButtonBlockValid(2));
    ExpectMouseAndFileHoldProfile0();
    manager.DestroyDevices();
    emulated.reset();
  }
}

TEST_F(VykMouseReplugTest, AfterASleepTheMouseGetsBackWhatItLostAndOnlyThat) {
  AttachAndCommitChange();
  const auto files = DataFiles();

  // Kept its power: read, nothing written.
  emulated->ClearRequests();
  manager.SystemResumed();
  EXPECT_FALSE(Frames().empty());
  EXPECT_TRUE(WriteCommands().empty());

  // A change made on the mouse's own button is what it holds, not a loss.
  emulated->PressDpiUp();
  pump.Advance(5);
  emulated->ClearRequests();
  manager.SystemResumed();
  EXPECT_TRUE(WriteCommands().empty());
  EXPECT_EQ(MouseSettings()[1], 3);

  // Lost its power while the system slept, without leaving the bus.
  emulated->ResetMemory();
  emulated->ClearRequests();
  manager.SystemResumed();
  EXPECT_EQ(WriteCommands(), (std::vector<std::uint8_t>{2, 5, 7}));
  EXPECT_EQ(MouseSettings()[1], 3);
  EXPECT_EQ(MouseSettings()[3], 1);
  EXPECT_TRUE(emulated->Memory().SettingsValid());
  EXPECT_EQ(MouseButtons(), ImageOf(device->Profiles().Profile(0)));
  EXPECT_EQ(device->Profiles().Profile(0).settings.dpiLevel, 3);
  EXPECT_EQ(window.depth, 0);
  // The files hold what was committed; the change made on the mouse stays uncommitted.
  EXPECT_TRUE(DataFiles() == files) << "a data file changed";
}

TEST_F(VykMouseReplugTest, ResumeLeavesADetachedOrUnsupportedMouseAlone) {
  sim::EmulatedMouseOptions options;
  options.firmwareVersion = 0x0100;  // outside the supported range: only ever read
  Attach(options);
  emulated->ResetMemory();
  emulated->ClearRequests();
  manager.SystemResumed();
  EXPECT_TRUE(Frames().empty());
  emulated->Unplug();
  pump.ProcessMessages();
  manager.SystemResumed();
  EXPECT_TRUE(Frames().empty());
}

}  // namespace
}  // namespace mouse_test
