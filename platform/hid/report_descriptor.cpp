/*
 * Reads a HID report descriptor in one pass of a Parser. Run decodes each short item's prefix and
 * little-endian data, skips long items whole, and passes the value to Main, Global or Local
 * according to the item type. Global items update the current Globals, and Push and Pop save and
 * restore them on a stack. Local keeps only the first usage since the last main item. Main opens
 * and closes collections and adds each field's bits to a total per report type and report ID.
 * Finish checks nesting and the report-ID rule, then turns the bit totals into byte lengths; any
 * failure yields a result holding only its reason.
 */
#include "platform/hid/report_descriptor.h"

#include <algorithm>
#include <map>
#include <optional>

namespace platform::hid {
namespace {

// Item types and tags of the short items (HID 1.11, 6.2.2.4 to 6.2.2.8).
enum ItemType : std::uint8_t { kMain = 0, kGlobal = 1, kLocal = 2, kReserved = 3 };
enum MainTag : std::uint8_t {
  kInput = 0x8,
  kOutput = 0x9,
  kCollection = 0xA,
  kFeature = 0xB,
  kEndCollection = 0xC
};
enum GlobalTag : std::uint8_t {
  kUsagePage = 0x0,
  kReportSize = 0x7,
  kReportId = 0x8,
  kReportCount = 0x9,
  kPush = 0xA,
  kPop = 0xB,
  kLastGlobalTag = 0xB
};
enum LocalTag : std::uint8_t { kUsage = 0x0, kUsageMinimum = 0x1 };
// A long item is this prefix, a data-length byte and one more header byte, followed by that many
// data bytes.
constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::uint8_t kMainConstant = 0x01;  // data (0) or constant (1)
constexpr std::uint8_t kMainVariable = 0x02;  // array (0) or variable (1)
constexpr std::size_t kMaxPushDepth = 32;
// Longest report whose length plus the report ID byte still fits the 16-bit caps fields.
constexpr std::uint64_t kMaxReportBits = std::uint64_t(0xFFFF - 1) * 8;

// The global state that each field is measured with; Push copies it whole onto stack_ and Pop
// restores it.
struct Globals {
  std::uint16_t usagePage = 0;
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint8_t reportId = 0;
};

class Parser {
 public:
  ReportDescriptorInfo Run(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0) {
      Fail("empty report descriptor");
      return Failed();
    }
    std::size_t pos = 0;
    while (pos < size) {
      const std::uint8_t prefix = data[pos];
      // The bounds test compares the remaining bytes by subtraction so nothing wraps: with 5 bytes
      // left and a length byte of 4, 5 - 3 < 4 rejects the item as cut short.
      if (prefix == kLongItemPrefix) {
        // Long items carry vendor data that nothing here uses: skip them whole.
        if (size - pos < 3 || size - pos - 3 < data[pos + 1]) {
          Fail("long item cut short");
          return Failed(pos);
        }
        const std::size_t length = data[pos + 1];
        pos += 3 + length;
        continue;
      }
      // The low two bits give the data size, where code 3 means four bytes; prefix 0x26 carries 2
      // bytes.
      static constexpr std::size_t kDataSizes[4] = {0, 1, 2, 4};
      const std::size_t length = kDataSizes[prefix & 0x3];
      // pos < size holds here, so size - pos - 1 cannot wrap.
      if (size - pos - 1 < length) {
        Fail("item cut short");
        return Failed(pos);
      }
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < length; ++i) value |= std::uint32_t(data[pos + 1 + i]) << (8 * i);
      // The value is little-endian. For bytes 0x75 0x08: size code 1 gives one byte, type (0x75 >>
      // 2) & 3 = 1 is global, tag 7 is report size, and the value is 8.
      const auto type = ItemType((prefix >> 2) & 0x3);
      const std::uint8_t tag = prefix >> 4;
      bool ok = true;
      switch (type) {
        case kMain: ok = Main(tag, value); break;
        case kGlobal: ok = Global(tag, value); break;
        // Local items never fail; unknown local tags are simply ignored.
        case kLocal: Local(tag, value, length); break;
        case kReserved: ok = Fail("reserved item type"); break;
      }
      // Appends the offset of the item's prefix byte to the reason.
      if (!ok) return Failed(pos);
      pos += 1 + length;
    }
    return Finish();
  }

 private:
  // Notes why the descriptor cannot be read; false so that item handlers can return it.
  bool Fail(std::string why) {
    result_.error = std::move(why);
    return false;
  }
  // The result of a descriptor that cannot be read: nothing but the reason.
  ReportDescriptorInfo Failed() {
    ReportDescriptorInfo failed;
    // Only the error is copied, so parsable stays false and the caps and IDs stay empty.
    failed.error = "not parsable: " + result_.error;
    return failed;
  }
  ReportDescriptorInfo Failed(std::size_t pos) {
    result_.error += " at byte " + std::to_string(pos);
    return Failed();
  }

  bool Main(std::uint8_t tag, std::uint32_t flags) {
    switch (tag) {
      case kCollection:
        // Only the first collection opened at depth 0 sets the usage; later top-level collections
        // still add to the report lengths.
        if (depth_ == 0 && !topLevelSeen_) {
          topLevelSeen_ = true;
          // A four-byte usage names its page in the high half; a shorter one takes the page in
          // effect at the collection.
          const bool extended = firstUsage_ && firstUsage_->extended;
          // A four-byte usage 0xFF000001 gives page 0xFF00 and usage 0x0001.
          result_.caps.usagePage = extended ? std::uint16_t(firstUsage_->value >> 16) : globals_.usagePage;
          result_.caps.usage = firstUsage_ ? std::uint16_t(firstUsage_->value) : 0;
        }
        ++depth_;
        break;
      case kEndCollection:
        if (depth_ == 0) return Fail("end of a collection that was never opened");
        --depth_;
        break;
      case kInput: if (!Field(HidReportType::Input, flags)) return false; break;
      case kOutput: if (!Field(HidReportType::Output, flags)) return false; break;
      case kFeature: if (!Field(HidReportType::Feature, flags)) return false; break;
      default: return Fail("reserved main item");
    }
    // Collections end the local state too, so a usage before one collection cannot name the next.
    firstUsage_.reset();  // local items last until the next main item
    return true;
  }

  bool Field(HidReportType type, std::uint32_t flags) {
    if (depth_ == 0) return Fail("report field outside a collection");
    const std::uint8_t id = globals_.reportId;
    (id == 0 ? fieldsWithoutId_ : fieldsWithId_) = true;
    // The map entry starts at zero the first time an ID is seen for this type.
    std::uint64_t& bits = reportBits_[std::size_t(type)][id];
    // Report size 8 with count 3 adds 24 bits; a 64-bit total cannot overflow, because it is
    // checked after every addition and one product of two 32-bit values stays below 2^64.
    bits += std::uint64_t(globals_.reportSize) * globals_.reportCount;
    // kMaxReportBits is 0xFFFE * 8 bits, which is 65534 bytes before the ID byte.
    if (bits > kMaxReportBits) return Fail("report longer than 65534 bytes");
    // Flags 0x02 with size 8 and count 2 count as a value; flags 0x03 (constant) or size 1 do not.
    const bool isValue = !(flags & kMainConstant) && (flags & kMainVariable) &&
                         globals_.reportSize > 1 && globals_.reportCount > 0;
    if (isValue) {
      auto& ids = result_.valueCapReportIds[std::size_t(type)];
      // Each ID is kept once, in the order it first appears.
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return true;
  }

  bool Global(std::uint8_t tag, std::uint32_t value) {
    switch (tag) {
      case kUsagePage: globals_.usagePage = std::uint16_t(value); break;
      case kReportSize: globals_.reportSize = value; break;
      case kReportCount: globals_.reportCount = value; break;
      case kReportId:
        // ID 0 stands for fields without an ID in reportBits_, so it cannot be declared.
        if (value == 0 || value > 0xFF) return Fail("report ID outside 1..255");
        globals_.reportId = std::uint8_t(value);
        break;
      case kPush:
        // Caps the stack so that a descriptor cannot make it grow without limit.
        if (stack_.size() == kMaxPushDepth) return Fail("too many nested pushes");
        stack_.push_back(globals_);
        break;
      case kPop:
        if (stack_.empty()) return Fail("pop without push");
        globals_ = stack_.back();
        stack_.pop_back();
        break;
      default:
        // Tags up to 0xB that are not handled above are accepted and ignored; higher tags are
        // reserved.
        if (tag > kLastGlobalTag) return Fail("reserved global item");
        break;  // logical and physical ranges, units: not needed here
    }
    return true;
  }

  void Local(std::uint8_t tag, std::uint32_t value, std::size_t length) {
    // Only the first Usage or Usage Minimum counts; later ones wait for the reset at the next main
    // item.
    if (firstUsage_ || (tag != kUsage && tag != kUsageMinimum)) return;
    firstUsage_ = Usage{value, length == 4};
  }

  ReportDescriptorInfo Finish() {
    if (depth_ != 0) {
      Fail("collection not closed at the end");
      return Failed();
    }
    if (!topLevelSeen_) {
      Fail("no top-level collection");
      return Failed();
    }
    if (fieldsWithId_ && fieldsWithoutId_) {
      Fail("report fields both with and without a report ID");
      return Failed();
    }
    result_.parsable = true;
    result_.usesReportIds = fieldsWithId_;
    std::uint16_t* lengths[3] = {&result_.caps.inputReportLength, &result_.caps.outputReportLength,
                                 &result_.caps.featureReportLength};
    // Each length is the bytes rounded up plus one ID byte, even without IDs: 20 bits give 3 + 1 =
    // 4. A type with no fields keeps its value in caps.
    for (std::size_t type = 0; type < 3; ++type) {
      for (const auto& [id, bits] : reportBits_[type])
        *lengths[type] = std::max(*lengths[type], std::uint16_t((bits + 7) / 8 + 1));
    }
    return result_;
  }

  ReportDescriptorInfo result_;
  Globals globals_;
  std::vector<Globals> stack_;
  struct Usage {
    std::uint32_t value = 0;
    bool extended = false;  // four bytes: page << 16 | usage
  };
  // Reset by every main item.
  std::optional<Usage> firstUsage_;  // the first usage since the last main item
  std::size_t depth_ = 0;
  bool topLevelSeen_ = false;
  bool fieldsWithId_ = false;
  bool fieldsWithoutId_ = false;
  // Indexed by HidReportType, and keyed by report ID (0 without IDs).
  std::array<std::map<std::uint8_t, std::uint64_t>, 3> reportBits_;  // bits per report ID
};

}  // namespace

// A new Parser for each call, so no state carries over between descriptors.
ReportDescriptorInfo ParseReportDescriptor(const std::uint8_t* data, std::size_t size) {
  return Parser().Run(data, size);
}

}  // namespace platform::hid
