#pragma once
// Pointer settings kept in memory: a desktop that offers exactly the settings it was given. Tests
// use it to see what was read and what was written.
#include <map>
#include <utility>
#include <vector>

#include "platform/pointer/pointer_settings.h"

namespace platform {

class MemoryPointerSettings : public PointerSettings {
 public:
  MemoryPointerSettings() = default;
  explicit MemoryPointerSettings(std::map<PointerSetting, int> offered)
      : values_(std::move(offered)) {}

  std::optional<int> Read(PointerSetting setting) override {
    auto it = values_.find(setting);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool Write(PointerSetting setting, int value) override {
    auto it = values_.find(setting);
    if (it == values_.end()) return false;
    it->second = value;
    writes_.emplace_back(setting, value);
    return true;
  }

  // Every successful write, in order.
  const std::vector<std::pair<PointerSetting, int>>& Writes() const { return writes_; }
  void ClearWrites() { writes_.clear(); }

 private:
  std::map<PointerSetting, int> values_;
  std::vector<std::pair<PointerSetting, int>> writes_;
};

}  // namespace platform
