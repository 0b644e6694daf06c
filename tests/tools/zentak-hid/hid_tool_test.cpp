/*
 * Tests the zentak-hid helpers against a simulated HID bus that SimPump drives. They cover the
 * text of the interface listing and how configured VID/PID pairs are read from data and factory
 * ini files. They also cover finding a configured interface only while it is plugged, the udev
 * rules text and the parsing of command-line ids.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/sim_pump.h"
#include "sim/hid/emulated_hid_device.h"
#include "sim/hid/sim_hid_bus.h"
#include "tests/support/temp_dir.h"
#include "tools/zentak-hid/configured_devices.h"
#include "tools/zentak-hid/demo_devices.h"
#include "tools/zentak-hid/hid_listing.h"
#include "tools/zentak-hid/udev_rules.h"

namespace {

using hidtool::ConfiguredDevice;

class HidToolTest : public ::testing::Test {
 protected:
  platform::SimPump pump;
  // The bus is declared after pump, so pump already exists when the bus is given it.
  sim::SimHidBus bus{pump};
};

TEST_F(HidToolTest, ListsEveryInterfaceInTheFormOfTheClassFiles) {
  sim::EmulatedIdentity vendor;
  // The three values are the vendor, product and version that the listing prints as VID, PID and
  // Version.
  vendor.attributes = {0x1209, 0x0001, 0x0099};
  vendor.product = u"Emulated gaming mouse";
  // Report 4 with 63 bytes both ways; feature reports 0x20 (59 bytes) and 0x3F (4 bytes).
  vendor.reportDescriptor = {0x06, 0x32, 0xFF, 0x0A, 0x32, 0xFF, 0xA1, 0x01, 0x15, 0x00, 0x26,
                             0xFF, 0x00, 0x75, 0x08, 0x85, 0x04, 0x95, 0x3F, 0x09, 0x01, 0x81,
                             0x02, 0x09, 0x02, 0x91, 0x02, 0x85, 0x20, 0x95, 0x3B, 0x09, 0x03,
                             0xB1, 0x02, 0x85, 0x3F, 0x95, 0x04, 0x09, 0x04, 0xB1, 0x02, 0xC0};
  sim::EmulatedIdentity consumer;
  consumer.attributes = {0x1209, 0x0002, 0x0100};
  consumer.product = u"Emulated gaming headset";
  consumer.reportDescriptor = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00,
                               0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x04, 0x09,
                               0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};
  // The expected listing shows "?" for its report IDs and a line saying the descriptor is not
  // parsable.
  sim::EmulatedIdentity broken;
  broken.attributes = {0xABCD, 0x00EF, 0x1234};
  broken.product = u"Bad\x1b[2Jname";  // a terminal escape in the product string
  broken.reportDescriptor = {0xA1, 0x01};
  sim::EmulatedHidDevice mouse{bus, "mouse", vendor}, headset{bus, "headset", consumer},
      odd{bus, "odd", broken};
  // Plugging order sets the numbers in the paths: mouse #1, headset #2, odd #3.
  for (auto* device : {&mouse, &headset, &odd}) device->Plug();
  std::ostringstream out;
  hidtool::PrintListing(bus, "the emulated bus", out);
  // Lengths count the report ID byte: 63 + 1 = 64 = 0x0040, and the larger feature report gives 59
  // + 1 = 60 = 0x003C. The headset's 4 bytes show as 5 even though it has no IDs. The escape byte
  // in the odd name is printed as "?".
  EXPECT_EQ(out.str(),
            "sim:mouse#1 \"Emulated gaming mouse\"\n"
            "  VID=1209 PID=0001 Version=0099\n"
            "  UsagePage=FF32 Usage=FF32\n"
            "  ReportLength Input=0040 Output=0040 Feature=003C (64, 64, 60 bytes with the report ID)\n"
            "  ReportIDs Input=0004 Output=0004 Feature=0020,003F\n"
            "\n"
            "sim:headset#2 \"Emulated gaming headset\"\n"
            "  VID=1209 PID=0002 Version=0100\n"
            "  UsagePage=000C Usage=0001\n"
            "  ReportLength Input=0005 Output=0005 Feature=0000 (5, 5, 0 bytes with the report ID)\n"
            "  ReportIDs Input=0000 Output=0000 Feature=-\n"
            "\n"
            "sim:odd#3 \"Bad?[2Jname\"\n"
            "  VID=ABCD PID=00EF Version=1234\n"
            "  UsagePage=0000 Usage=0000\n"
            "  ReportLength Input=0000 Output=0000 Feature=0000 (0, 0, 0 bytes with the report ID)\n"
            "  ReportIDs Input=? Output=? Feature=?\n"
            "  report descriptor not parsable: collection not closed at the end\n"
            "\n"
            "To use a device, put its VID and PID into section [Setting] of its class "
            "configuration file (vyk_mouse_config.ini, headset_config.ini).\n");
}

TEST_F(HidToolTest, SaysSoWhenThereIsNoInterface) {
  std::ostringstream out;
  hidtool::PrintListing(bus, "this machine", out);
  // With no interfaces the listing is a single line that names the place it was given.
  EXPECT_EQ(out.str(), "No HID interfaces: this machine has no hidraw devices.\n");
}

// For the mouse, the data file wins over its factory copy; the headset, which has no data file, is
// read from its factory copy. Reading must not create a data file.
TEST(ConfiguredDevices, DataFileFirstThenFactoryCopyWithoutWritingAnything) {
  TempDir dir;
  dir.UseAsRoots();
  // Lower-case hex is accepted.
  TempDir::Write(dir / "data/vyk_mouse_config.ini", "[Setting]\nVID=046d\nPID=C077\n");
  TempDir::Write(dir / "res/vyk_mouse_config-set.ini", "[Setting]\nVID=1111\nPID=2222\n");
  TempDir::Write(dir / "res/headset_config-set.ini", "[Setting]\nVID=0D8C\nPID=0014\n");
  auto devices = hidtool::ReadConfiguredDevices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].vendorId, 0x046D);
  EXPECT_EQ(devices[0].productId, 0xC077);
  EXPECT_EQ(devices[0].source, (dir / "data/vyk_mouse_config.ini").string());
  EXPECT_EQ(devices[1].vendorId, 0x0D8C);
  EXPECT_EQ(devices[1].source, (dir / "res/headset_config-set.ini").string());
  EXPECT_FALSE(std::filesystem::exists(dir / "data/headset_config.ini"));

  // Not configured (-1, as the program writes back a missing key), not a number, too big, missing.
  for (const char* text : {"[Setting]\nVID=FFFFFFFF\nPID=0001\n", "[Setting]\nVID=zz\nPID=1\n",
                           "[Setting]\nVID=10000\nPID=1\n", "[Setting]\nPID=1\n"}) {
    SCOPED_TRACE(text);
    TempDir::Write(dir / "data/vyk_mouse_config.ini", text);
    devices = hidtool::ReadConfiguredDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].vendorId, 0x0D8C);
  }
}

TEST_F(HidToolTest, FindsOnlyAPluggedInConfiguredInterface) {
  hidtool::PlugDemoDevices(bus);  // the emulated mouse and a headset-shaped interface
  ASSERT_EQ(bus.Devices().size(), 2u);
  const std::vector<ConfiguredDevice> headset = {{"h", 0x1209, 0x0002}};
  // Only an interface whose VID and PID both match is returned.
  platform::HidDevice* found = hidtool::FindConfigured(bus, headset);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Path(), "sim:headset#2");
  EXPECT_EQ(hidtool::FindConfigured(bus, {{"x", 0x1209, 0x0003}}), nullptr);

  // An interface plugged after the others is found at once, and is no longer found once it is
  // unplugged.
  sim::EmulatedHidDevice late{bus, "late", {{0x1209, 0x0003, 0}, u"", {}, {}}};
  late.Plug();
  EXPECT_NE(hidtool::FindConfigured(bus, {{"x", 0x1209, 0x0003}}), nullptr);
  late.Unplug();
  EXPECT_EQ(hidtool::FindConfigured(bus, {{"x", 0x1209, 0x0003}}), nullptr);
}

TEST(UdevRules, TagsTheHidrawAndUsbNodesOfEachDevice) {
  // The newline in the source path comes out as "?", so the text after it stays inside the comment
  // line. Ids are written as four lower-case hex digits, with one hidraw rule and one USB-device
  // rule per device.
  EXPECT_EQ(hidtool::UdevRules({{"/x/vyk_mouse_config.ini\nRUN+=\"evil\"", 0x046D, 0xC07A}}),
            "# Zentak Gaming AP integration: access for the logged-in user to the configured "
            "devices.\n"
            "# Written by \"zentak-hid udev-rules\"; install with scripts/install-udev-rules.sh.\n"
            "\n"
            "# /x/vyk_mouse_config.ini?RUN+=\"evil\"\n"
            "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"046d\", ATTRS{idProduct}==\"c07a\", "
            "TAG+=\"uaccess\"\n"
            "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"046d\", "
            "ATTR{idProduct}==\"c07a\", TAG+=\"uaccess\"\n");
}

TEST(UdevRules, CommandLineIdsAreHexPairs) {
  const struct {
    const char* text;
    bool ok;
    std::uint16_t vendor, product;
  } cases[] = {{"1209:0001", true, 0x1209, 0x0001}, {"abcd:EF", true, 0xABCD, 0x00EF},
               {"12345:1", false, 0, 0},            {"1209", false, 0, 0},
               {":0001", false, 0, 0},              {"12g9:0001", false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto id = hidtool::ParseUsbId(c.text);
    ASSERT_EQ(id.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(id->vendorId, c.vendor);
      EXPECT_EQ(id->productId, c.product);
    }
  }
}

}  // namespace
