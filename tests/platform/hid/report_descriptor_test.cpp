#include "platform/hid/report_descriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::HidReportType;
using platform::hid::ParseReportDescriptor;
using Bytes = std::vector<std::uint8_t>;
using Ids = std::vector<std::uint8_t>;

// The mouse's vendor interface: report 4 with 63 data bytes both ways, the 59-byte settings
// feature report 0x20 and the 4-byte tick feature report 0x3F.
const Bytes kVendorMouse = {
    0x06, 0x32, 0xFF,  // Usage Page (0xFF32)
    0x0A, 0x32, 0xFF,  // Usage (0xFF32)
    0xA1, 0x01,        // Collection (Application)
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,  // Logical 0..255, Report Size 8
    0x85, 0x04, 0x95, 0x3F, 0x09, 0x01, 0x81, 0x02,  // Report ID 4, 63 x Input (Data,Var,Abs)
    0x09, 0x02, 0x91, 0x02,                          // 63 x Output (Data,Var,Abs)
    0x85, 0x20, 0x95, 0x3B, 0x09, 0x03, 0xB1, 0x02,  // Report ID 0x20, 59 x Feature
    0x85, 0x3F, 0x95, 0x04, 0x09, 0x04, 0xB1, 0x02,  // Report ID 0x3F, 4 x Feature
    0xC0};

// A consumer-control interface without report IDs: 4 bytes in, 4 bytes out.
const Bytes kConsumerControl = {
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,                    // Consumer, Consumer Control
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x04,  // 4 x 8 bits
    0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};

// The boot mouse of the USB HID class definition (appendix E.10): 3 buttons, 5 bits padding, X and Y.
const Bytes kBootMouse = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05,
                          0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03,
                          0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05, 0x81, 0x01, 0x05,
                          0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08,
                          0x95, 0x02, 0x81, 0x06, 0xC0, 0xC0};

// The boot keyboard of the USB HID class definition (appendix E.6): modifiers, a reserved byte and six
// key codes in; five LEDs and padding out.
const Bytes kBootKeyboard = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00,
    0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01,
    0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01,
    0x75, 0x03, 0x91, 0x01, 0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07,
    0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0};

// A vendor boot-loader interface: 36 data bytes both ways, no report IDs, usage 0.
const Bytes kVendor36 = {0x06, 0x32, 0xFF, 0x09, 0x00, 0xA1, 0x01, 0x15, 0x00, 0x26,
                         0xFF, 0x00, 0x75, 0x08, 0x95, 0x24, 0x09, 0x00, 0x81, 0x02,
                         0x09, 0x00, 0x91, 0x02, 0xC0};

struct CapsCase {
  const char* name;
  const Bytes* descriptor;
  std::uint16_t usagePage, usage, input, output, feature;
  Ids inputIds, outputIds, featureIds;
};

TEST(ReportDescriptor, RealWorldDescriptorsGiveTheLengthsWindowsReports) {
  const CapsCase cases[] = {
      {"vendor mouse", &kVendorMouse, 0xFF32, 0xFF32, 64, 64, 60, {4}, {4}, {0x20, 0x3F}},
      {"consumer control", &kConsumerControl, 0x000C, 0x0001, 5, 5, 0, {0}, {0}, {}},
      // Buttons are one-bit fields, so only X and Y are value capabilities.
      {"boot mouse", &kBootMouse, 0x0001, 0x0002, 4, 0, 0, {0}, {}, {}},
      // Modifier and LED bits are buttons and the key codes an array: no value capabilities.
      {"boot keyboard", &kBootKeyboard, 0x0001, 0x0006, 9, 2, 0, {}, {}, {}},
      {"36-byte vendor report", &kVendor36, 0xFF32, 0x0000, 37, 37, 0, {0}, {0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto info = ParseReportDescriptor(*c.descriptor);
    ASSERT_TRUE(info.parsable) << info.error;
    EXPECT_EQ(info.caps.usagePage, c.usagePage);
    EXPECT_EQ(info.caps.usage, c.usage);
    EXPECT_EQ(info.caps.inputReportLength, c.input);
    EXPECT_EQ(info.caps.outputReportLength, c.output);
    EXPECT_EQ(info.caps.featureReportLength, c.feature);
    EXPECT_EQ(info.ValueCapReportIds(HidReportType::Input), c.inputIds);
    EXPECT_EQ(info.ValueCapReportIds(HidReportType::Output), c.outputIds);
    EXPECT_EQ(info.ValueCapReportIds(HidReportType::Feature), c.featureIds);
  }
  EXPECT_TRUE(ParseReportDescriptor(kVendorMouse).usesReportIds);
  EXPECT_FALSE(ParseReportDescriptor(kConsumerControl).usesReportIds);
}

TEST(ReportDescriptor, SeveralCollectionsTakeTheFirstUsageAndTheLongestReport) {
  // Mouse (report 1, 3 bytes) then consumer control (report 2, 2 bytes in, 7 bytes feature).
  const Bytes twoCollections = {
      0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x03,
      0x09, 0x30, 0x81, 0x02, 0xC0,  //
      0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02, 0x75, 0x10, 0x95, 0x01,
      0x09, 0xE9, 0x81, 0x00, 0x75, 0x08, 0x95, 0x07, 0x09, 0x01, 0xB1, 0x02, 0xC0};
  const auto info = ParseReportDescriptor(twoCollections);
  ASSERT_TRUE(info.parsable) << info.error;
  EXPECT_EQ(info.caps.usagePage, 0x0001);
  EXPECT_EQ(info.caps.usage, 0x0002);
  EXPECT_EQ(info.caps.inputReportLength, 4);  // report 1 (3 bytes) + ID
  EXPECT_EQ(info.caps.featureReportLength, 8);
  EXPECT_EQ(info.ValueCapReportIds(HidReportType::Input), Ids{1});  // report 2 holds an array
  EXPECT_EQ(info.ValueCapReportIds(HidReportType::Feature), Ids{2});
}

TEST(ReportDescriptor, ReadsExtendedUsagesPushPopAndSkipsLongItems) {
  const Bytes descriptor = {
      0x05, 0x01,                    // Usage Page (Generic Desktop), overridden below
      0x0B, 0x01, 0x00, 0x0C, 0x00,  // Usage (Consumer : Consumer Control), four bytes
      0xA1, 0x01,                    //
      0xFE, 0x02, 0x10, 0xAA, 0xBB,  // a long item with two data bytes
      0x75, 0x08, 0x95, 0x02,        // 2 x 8 bits
      0xA4,                          // Push
      0x75, 0x10, 0x95, 0x08,        // 8 x 16 bits
      0x09, 0x01, 0xB1, 0x02,        // Feature: 16 bytes
      0xB4,                          // Pop: back to 2 x 8 bits
      0x09, 0x01, 0x81, 0x02,        // Input: 2 bytes
      0xC0};
  const auto info = ParseReportDescriptor(descriptor);
  ASSERT_TRUE(info.parsable) << info.error;
  EXPECT_EQ(info.caps.usagePage, 0x000C);
  EXPECT_EQ(info.caps.usage, 0x0001);
  EXPECT_EQ(info.caps.inputReportLength, 3);
  EXPECT_EQ(info.caps.featureReportLength, 17);
}

TEST(ReportDescriptor, MalformedDescriptorsAreNotParsable) {
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"item cut short", {0x06, 0x32}},
      {"long item cut short", {0xFE, 0x05, 0x00, 0x01}},
      {"long item without its header", {0xA1, 0x01, 0xFE}},
      {"end without collection", {0xC0}},
      {"collection left open", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01}},
      {"reserved item type", {0xA1, 0x01, 0x0C, 0xC0}},
      {"reserved main item", {0xA1, 0x01, 0xD0, 0xC0}},
      {"reserved global item", {0xA1, 0x01, 0xC4, 0xC0}},
      {"report ID 0", {0xA1, 0x01, 0x85, 0x00, 0xC0}},
      {"report ID above 255", {0xA1, 0x01, 0x86, 0x00, 0x01, 0xC0}},
      {"pop without push", {0xA1, 0x01, 0xB4, 0xC0}},
      {"field outside a collection", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
      {"no collection", {0x05, 0x01, 0x09, 0x02}},
      {"fields with and without report ID",
       {0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x01, 0x81, 0x02, 0xC0}},
      {"report too long for 16 bits",
       {0xA1, 0x01, 0x75, 0xFF, 0x96, 0xFF, 0xFF, 0x81, 0x02, 0xC0}},
      {"size times count beyond 64 bits",
       {0xA1, 0x01, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0xC0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto info = ParseReportDescriptor(c.bytes);
    EXPECT_FALSE(info.parsable);
    EXPECT_EQ(info.error.rfind("not parsable: ", 0), 0u) << info.error;
    EXPECT_EQ(info.caps.inputReportLength, 0);
    EXPECT_TRUE(info.ValueCapReportIds(HidReportType::Input).empty());
  }
  // The reason names what is wrong and where.
  EXPECT_EQ(ParseReportDescriptor(Bytes{0xA1, 0x01, 0xB4, 0xC0}).error,
            "not parsable: pop without push at byte 2");
}

TEST(ReportDescriptor, PushDepthIsBounded) {
  Bytes deep = {0xA1, 0x01};
  deep.insert(deep.end(), 32, 0xA4);
  deep.push_back(0xC0);
  EXPECT_TRUE(ParseReportDescriptor(deep).parsable);
  deep.insert(deep.begin() + 2, 0xA4);
  EXPECT_FALSE(ParseReportDescriptor(deep).parsable);
}

}  // namespace
