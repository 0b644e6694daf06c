/*
 * Works out which HID devices the tool should talk to. For each class config file name, it reads
 * VID and PID from the [Setting] section of the data copy, or from the factory copy among the
 * resources when the data copy does not exist. A vendor:product pair given on the command line
 * parses into the same record. FindConfigured then returns the first plugged-in device, in the
 * controller's order, whose IDs match any record.
 */
#include "tools/zentak-hid/configured_devices.h"

#include <filesystem>

#include "common/ini_file.h"
#include "common/paths.h"

namespace hidtool {
namespace {

std::optional<std::uint16_t> ReadId(const std::filesystem::path& file, std::string_view key) {
  const auto text = ini::ReadValue(file, "Setting", key);
  if (!text) return std::nullopt;
  const auto value = ini::ParseInt(*text, true);
  // A missing, unparseable or out-of-range value gives nullopt, and then the file adds no device.
  if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
  return std::uint16_t(*value);
}

std::optional<std::uint16_t> ParseHex16(std::string_view text) {
  // Takes one to four hex digits, in either case and with no prefix. At most four digits keep
  // value*16+digit within 0xFFFF. For example, "1209" becomes 0x1209.
  if (text.empty() || text.size() > 4) return std::nullopt;
  std::uint16_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    value = std::uint16_t(value * 16 + digit);
  }
  return value;
}

}  // namespace

std::vector<ConfiguredDevice> ReadConfiguredDevices() {
  std::vector<ConfiguredDevice> devices;
  for (std::string_view name : kClassConfigFiles) {
    std::filesystem::path file = paths::DataFile(std::string(name));
    std::error_code ec;
    // With the error_code form, a failing check counts as absent instead of throwing. If the
    // factory copy is missing too, ReadId fails and the name adds nothing.
    if (!std::filesystem::exists(file, ec))
      file = paths::ResourceFile(paths::FactoryName(std::string(name)));
    const auto vendor = ReadId(file, "VID");
    const auto product = ReadId(file, "PID");
    if (vendor && product) devices.push_back({file.string(), *vendor, *product});
  }
  return devices;
}

std::optional<ConfiguredDevice> ParseUsbId(std::string_view text) {
  const auto colon = text.find(':');
  // The text is split at the first colon. A second colon lands in the product part and fails the
  // hex parse.
  if (colon == std::string_view::npos) return std::nullopt;
  const auto vendor = ParseHex16(text.substr(0, colon));
  const auto product = ParseHex16(text.substr(colon + 1));
  if (!vendor || !product) return std::nullopt;
  return ConfiguredDevice{"command line", *vendor, *product};
}

platform::HidDevice* FindConfigured(platform::HidController& controller,
                                    const std::vector<ConfiguredDevice>& devices) {
  for (platform::HidDevice* device : controller.Devices()) {
    if (!device->IsPluggedIn()) continue;
    const auto ids = device->Attributes();
    // The first device in the controller's order that matches any record is returned.
    for (const auto& wanted : devices)
      if (ids.vendorId == wanted.vendorId && ids.productId == wanted.productId) return device;
  }
  return nullptr;
}

}  // namespace hidtool
