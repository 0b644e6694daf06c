/*
 * Each answer starts with a null check and builds on the previous one: present means plugged in,
 * usable adds checked out, and same-usable adds pointer identity with `own`.
 */
#include "device/hid_interface.h"

#include <algorithm>
#include <vector>

namespace device {

namespace {

bool HasReportId(const platform::HidDevice* hid, platform::HidReportType type, std::uint8_t id) {
  if (!hid) return false;
  std::vector<std::uint8_t> ids;
  // A failed capability read counts the report ID as absent.
  if (!hid->ValueCapReportIds(type, ids)) return false;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool IsInterfacePresent(const platform::HidDevice* hid) { return hid && hid->IsPluggedIn(); }

bool IsInterfaceUsable(const platform::HidDevice* hid) {
  return IsInterfacePresent(hid) && hid->IsCheckedOut();
}

bool IsSameUsableInterface(const platform::HidDevice* hid, const platform::HidDevice* own) {
  // This compares pointers, not devices, and two nulls give false.
  return hid && hid == own && IsInterfaceUsable(hid);
}

bool HasInputReportId(const platform::HidDevice* hid, std::uint8_t id) {
  return HasReportId(hid, platform::HidReportType::Input, id);
}

bool HasOutputReportId(const platform::HidDevice* hid, std::uint8_t id) {
  return HasReportId(hid, platform::HidReportType::Output, id);
}

}  // namespace device
