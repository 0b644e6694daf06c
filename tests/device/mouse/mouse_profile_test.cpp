#include "device/mouse/mouse_profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "common/bytes.h"
#include "device/mouse/button_catalogue.h"
#include "device/mouse/mouse_profile_store.h"
#include "device/mouse/profile_defaults.h"

namespace {

using mouse::MouseProfile;

// Absolute record offsets of the profile's parts.
constexpr std::size_t kButtons = 1084;
constexpr std::size_t kImage = 39228;
constexpr std::size_t kSettings = 43324;
constexpr std::size_t kHost = 43383;
constexpr std::size_t kChecksum = 43503;

std::unique_ptr<MouseProfile> ResetProfile(int index) {
  auto p = std::make_unique<MouseProfile>();
  std::memset(p.get(), 0xEE, sizeof *p);  // every byte the reset forgets shows up
  mouse::ResetProfile(*p, index);
  return p;
}

std::vector<std::uint8_t> At(const MouseProfile& p, std::size_t offset, std::size_t n) {
  auto b = p.Bytes().subspan(offset, n);
  return {b.begin(), b.end()};
}

using Bytes = std::vector<std::uint8_t>;

TEST(MouseProfile, ChecksumsStartAtTheirOwnValues) {
  std::uint8_t data[3] = {0x01, 0xFF, 0x80};
  EXPECT_EQ(mouse::BlockChecksum(data), 0x8032 + 0x180);
  EXPECT_EQ(mouse::BlockChecksum({}), 0x8032);
  auto p = std::make_unique<MouseProfile>();
  std::memset(p.get(), 0, sizeof *p);
  p->checksum = 0xFFFF;  // not part of its own sum
  EXPECT_EQ(mouse::ProfileChecksum(*p), 0x4A61);
  p->nameBytes[0] = 0x10;
  p->host.selectedUserColour = 0x0200;  // byte 43 502 is the last one summed
  EXPECT_EQ(mouse::ProfileChecksum(*p), 0x4A61 + 0x10 + 0x02);
}

// Profile 3 (index 2) after a reset, byte for byte at every field. The checksums are summed by
// hand from the default tables:
//   settings bytes 0-56: 142 (rate, level, lighting, speed, brightness) + 2196 (DPI levels)
//     + 20 (device bytes) + 20 (delay) + 1275 (LEDs) = 3653; 0x8032 + 3653 = 0x8E77.
//   image block 0 (Left Click 13+1+1+0x21 = 47, Button off 7+77+1 = 85): 0x8032 + 132 = 0x80B6.
//   record: name 580 + button blocks 1248 + image 3920 + settings 3914 + host 6948 = 16610;
//     0x4A61 + 16610 = 0x8B43.
TEST(MouseProfile, ResetGivesTheFactoryProfileAtEveryOffset) {
  auto p = ResetProfile(2);

  Bytes name = {'P', 0, 'R', 0, 'O', 0, 'F', 0, 'I', 0, 'L', 0, 'E', 0, '3', 0};
  name.resize(42, 0);
  EXPECT_EQ(At(*p, 0, 42), name);
  EXPECT_EQ(p->Name(), u"PROFILE3");
  EXPECT_EQ(At(*p, 42, 1042), Bytes(1042, 0));  // bound program

  // Button records: 46 zero header bytes, then the default blocks; buttons b and b + 8 pair up.
  EXPECT_EQ(At(*p, kButtons, 46 + 6),
            (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   0, 13, 0, 1, 0x01, 0x20}));  // button 1: Left Click
  EXPECT_EQ(At(*p, kButtons + 300 + 46, 4), (Bytes{7, 77, 1, 0}));        // button 9: off
  EXPECT_EQ(At(*p, kButtons + 600 + 46, 6), (Bytes{0, 14, 0, 1, 0x02, 0x20}));  // button 2
  EXPECT_EQ(At(*p, kButtons + 3 * 600 + 46, 6), (Bytes{0, 21, 0, 1, 0x10, 0x20}));  // 4: fwd
  EXPECT_EQ(At(*p, kButtons + 4 * 600 + 46, 6), (Bytes{0, 20, 0, 1, 0x08, 0x20}));  // 5: back
  EXPECT_EQ(At(*p, kButtons + 5 * 600 + 46, 6), (Bytes{9, 31, 1, 1, 0x05, 0x30}));  // 6: DPI up
  EXPECT_EQ(At(*p, kButtons + 7 * 600 + 46, 6), (Bytes{9, 32, 1, 1, 0x06, 0x30}));  // 8: down
  EXPECT_EQ(At(*p, 5884, 2 * 16672), Bytes(2 * 16672, 0));  // launch paths and reserved area

  // Image block 0: button 1's block, button 9's block, two zero bytes, its checksum.
  Bytes block0(512, 0);
  block0[1] = 13, block0[3] = 1, block0[4] = 0x01, block0[5] = 0x20;
  block0[254] = 7, block0[255] = 77, block0[256] = 1;
  block0[510] = 0xB6, block0[511] = 0x80;
  EXPECT_EQ(At(*p, kImage, 512), block0);
  EXPECT_EQ(At(*p, kImage + 7 * 512 + 510, 2), (Bytes{0xE8, 0x80}));  // 0x8032 + 182

  EXPECT_EQ(At(*p, kSettings, 59),
            (Bytes{1, 2, 0x84, 3, 4,                    // rate, level, lighting, speed, bright.
                   1, 0, 255, 0, 0,   1, 1, 255, 127, 0, 1, 3, 255, 255, 0,  // DPI levels 0-2
                   1, 5, 0, 255, 0,   1, 6, 0, 0, 255,   1, 8, 255, 0, 255,  // DPI levels 3-5
                   0, 10, 10,                           // device bytes
                   0, 0, 0,                             // shift mask, smart-key mask
                   20,                                  // smart-key delay
                   255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0,  // LEDs
                   0x77, 0x8E}));

  EXPECT_EQ(At(*p, kHost, 14), (Bytes{10, 0, 0, 0,     // pointer speed
                                      0,               // enhance precision
                                      0x26, 2, 0, 0,   // double-click 550
                                      3, 0, 0, 0,      // scroll lines
                                      0}));            // one page
  EXPECT_EQ(At(*p, kHost + 14, 36),
            (Bytes{1, 255, 0, 0, 0, 0,   1, 255, 127, 0, 0, 0, 1, 255, 255, 0, 0, 0,
                   1, 0, 255, 0, 0, 0,   1, 0, 0, 255, 0, 0,   1, 255, 0, 255, 0, 0}));
  Bytes ledEntries;
  for (int j = 0; j < 5; ++j) ledEntries.insert(ledEntries.end(), {1, 255, 0, 0, 0, 0});
  EXPECT_EQ(At(*p, kHost + 50, 30), ledEntries);
  EXPECT_EQ(At(*p, kHost + 80, 40),
            (Bytes{255, 0, 0, 0,   255, 127, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0,
                   0, 0, 255, 0,   0, 255, 255, 0, 255, 0, 255, 0, 255, 255, 255, 0,
                   0, 0, 0, 0,     0, 0, 0, 0}));  // nine user colours, selected colour 0

  EXPECT_EQ(At(*p, kChecksum, 2), (Bytes{0x43, 0x8B}));
  EXPECT_EQ(mouse::ProfileChecksum(*p), 0x8B43);
}

TEST(MouseProfile, ButtonTwelveLivesInTheSecondHalfOfPairThree) {
  auto p = ResetProfile(0);
  auto* record = reinterpret_cast<const std::uint8_t*>(&p->Button(11));
  EXPECT_EQ(record - p->Bytes().data(), std::ptrdiff_t(1084 + 3 * 600 + 300));
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&p->Button(3)) - p->Bytes().data(),
            std::ptrdiff_t(1084 + 3 * 600));
  EXPECT_EQ(p->LaunchPathField(15) - p->Bytes().data(), std::ptrdiff_t(5884 + 15 * 1042));
}

// The masks follow the assignments; only buttons 1-8 can be shift buttons.
TEST(MouseProfile, RefreshDerivesMasksImageAndChecksums) {
  auto p = ResetProfile(0);
  p->Button(9).block = mouse::CatalogueBlock("Shift");
  mouse::RefreshDerived(*p);
  EXPECT_EQ(p->settings.shiftMask, 0);

  p->Button(1).block = mouse::CatalogueBlock("Shift");
  p->Button(15).block = mouse::CatalogueBlock("SmartKey");
  p->Button(4).block = mouse::CatalogueBlock("SmartKey");
  p->settings.deviceBytes[0] = 0xA5;  // the firmware's bytes survive
  p->settings.deviceBytes[2] = 0x5A;
  p->buttonImage[1].unused[0] = 0x33;  // bytes 508-509 of a block too
  mouse::RefreshDerived(*p);

  EXPECT_EQ(At(*p, kSettings + 35, 6), (Bytes{0xA5, 10, 0x5A, 0x02, 0x10, 0x80}));
  EXPECT_EQ(p->settings.checksum, mouse::BlockChecksum(At(*p, kSettings, 57)));
  // Image block 1 = button 2 (now SHIFT) + button 10 (SHIFT), bytes 508-509 kept.
  Bytes block1 = At(*p, kImage + 512, 512);
  EXPECT_EQ(Bytes(block1.begin(), block1.begin() + 6), (Bytes{9, 56, 1, 1, 0x07, 0x30}));
  EXPECT_EQ(Bytes(block1.begin() + 254, block1.begin() + 258), (Bytes{9, 56, 1, 1}));
  EXPECT_EQ(block1[508], 0x33);
  EXPECT_EQ(bytes::GetU16(&block1[510]),
            mouse::BlockChecksum(std::span(block1).first(510)));
  EXPECT_EQ(p->checksum, mouse::ProfileChecksum(*p));
}

TEST(MouseProfile, BrightnessPositionThreeIsStoredAndSentAsFour) {
  EXPECT_EQ(mouse::BrightnessForPosition(3), 4);
  EXPECT_EQ(mouse::BrightnessForPosition(2), 2);
  EXPECT_EQ(mouse::BrightnessPosition(4), 3);
  EXPECT_EQ(mouse::BrightnessPosition(3), 3);
  EXPECT_EQ(mouse::BrightnessToSend(3), 4);
  EXPECT_EQ(mouse::BrightnessToSend(1), 1);
}

class StoreAccess : public ::testing::Test {
 protected:
  int active = 0;
  int current = 3;
  mouse::MouseProfileStore store{active, current};
};

TEST_F(StoreAccess, ClassOperationsWorkOnTheCurrentProfile) {
  EXPECT_EQ(store.ButtonRecord(5), &store.Profile(3).Button(5));
  EXPECT_EQ(store.ButtonRecord(16), nullptr);
  EXPECT_EQ(store.ButtonRecord(-1), nullptr);

  int index = -1;
  EXPECT_EQ(store.ButtonLaunchPath(15, index), store.Profile(3).LaunchPathField(15));
  EXPECT_EQ(index, 15);
  EXPECT_EQ(store.ButtonLaunchPath(16, index), nullptr);

  EXPECT_EQ(store.ProfileRecord(-1), &store.Profile(3));
  EXPECT_EQ(store.ProfileRecord(4), &store.Profile(4));
  EXPECT_EQ(store.ProfileRecord(5), nullptr);
  EXPECT_EQ(*store.SmartKeyDelayRecord(0), 20);
  EXPECT_EQ(store.SmartKeyDelayRecord(0), &store.Profile(3).settings.smartKeyDelay);
}

TEST_F(StoreAccess, ResetTouchesOnlyTheProfilesAsked) {
  for (int n = 0; n < 5; ++n) store.Profile(n).SetName(u"mine");
  store.ResetProfileToDefaults(5);
  store.ResetProfileToDefaults(1);
  EXPECT_EQ(store.Profile(0).Name(), u"mine");
  EXPECT_EQ(store.Profile(1).Name(), u"PROFILE2");
  store.ResetProfileToDefaults(-1);
  EXPECT_EQ(store.Profile(0).Name(), u"PROFILE1");
  EXPECT_EQ(store.Profile(4).Name(), u"PROFILE5");
}

TEST_F(StoreAccess, RefreshDerivedFieldsCoversAllFiveProfiles) {
  store.Profile(4).Button(0).block = mouse::CatalogueBlock("Shift");
  store.Profile(0).Button(0).block = mouse::CatalogueBlock("SmartKey");
  store.RefreshDerivedFields();
  EXPECT_EQ(store.Profile(4).settings.shiftMask, 0x01);
  EXPECT_EQ(store.Profile(0).settings.smartKeyMask, 0x0001);
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(store.Profile(n).checksum, mouse::ProfileChecksum(store.Profile(n)));
}

}  // namespace
