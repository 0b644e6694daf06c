/*
 * Tests the fixed-size instance messages a later start sends to the running instance. Encoding a
 * request and decoding the bytes round-trip for each of the three requests. Decoding yields
 * nothing for a wrong tag, a message number paired with the wrong code, or any byte count other
 * than the exact length.
 */
#include "app/instance_message.h"

#include <gtest/gtest.h>

#include <vector>

using namespace app;

TEST(InstanceMessage, RequestsEncodeAsThreeLittleEndianWords) {
  // 1135 = 0x046F, 1137 = 0x0471; the tag 0x5A4B7E2D; codes 0x4C31 and 0x4CD7.
  const InstanceMessage close{0x6F, 0x04, 0, 0, 0x31, 0x4C, 0, 0, 0x2D, 0x7E, 0x4B, 0x5A};
  const InstanceMessage closeDelete{0x6F, 0x04, 0, 0, 0xD7, 0x4C, 0, 0, 0x2D, 0x7E, 0x4B, 0x5A};
  const InstanceMessage show{0x71, 0x04, 0, 0, 0x31, 0x4C, 0, 0, 0x2D, 0x7E, 0x4B, 0x5A};
  EXPECT_EQ(EncodeInstanceRequest(InstanceRequest::Close), close);
  EXPECT_EQ(EncodeInstanceRequest(InstanceRequest::CloseAndDelete), closeDelete);
  EXPECT_EQ(EncodeInstanceRequest(InstanceRequest::Show), show);
  EXPECT_EQ(DecodeInstanceMessage(close), InstanceRequest::Close);
  EXPECT_EQ(DecodeInstanceMessage(closeDelete), InstanceRequest::CloseAndDelete);
  EXPECT_EQ(DecodeInstanceMessage(show), InstanceRequest::Show);
}

TEST(InstanceMessage, ForgedOrMalformedMessagesAreIgnored) {
  // Each case differs from a valid message in only one field, so each check isolates one rule.
  const InstanceMessage cases[] = {
      EncodeInstanceMessage(kCloseMessage, kCloseCode, kInstanceTag + 1),  // wrong tag
      EncodeInstanceMessage(kCloseMessage, kCloseCode, 0),
      EncodeInstanceMessage(kShowMessage, kCloseDeleteCode),  // show only with the close code
      EncodeInstanceMessage(kCloseMessage, 0),
      EncodeInstanceMessage(kCloseMessage + 1, kCloseCode),  // the profile-switch number
      EncodeInstanceMessage(kCloseMessage, kCloseCode | 0x10000u),
  };
  // Every case must decode to no value at all rather than to some other request.
  for (const InstanceMessage& m : cases) EXPECT_FALSE(DecodeInstanceMessage(m).has_value());

  // A valid message with a byte missing or one too many is no message.
  const InstanceMessage close = EncodeInstanceRequest(InstanceRequest::Close);
  // One byte short, one byte over and empty are each rejected, so the exact length is required.
  std::vector<std::uint8_t> shorter(close.begin(), close.end() - 1);
  std::vector<std::uint8_t> longer(close.begin(), close.end());
  longer.push_back(0);
  EXPECT_FALSE(DecodeInstanceMessage(shorter).has_value());
  EXPECT_FALSE(DecodeInstanceMessage(longer).has_value());
  EXPECT_FALSE(DecodeInstanceMessage({}).has_value());
}
