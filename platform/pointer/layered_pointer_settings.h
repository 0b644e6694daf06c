#pragma once
// Several sources of pointer settings in order: each setting is read from and written to the
// first source that offers it.
#include <memory>
#include <vector>

#include "platform/pointer/pointer_settings.h"

namespace platform {

class LayeredPointerSettings : public PointerSettings {
 public:
  void Add(std::unique_ptr<PointerSettings> source) {
    if (source) sources_.push_back(std::move(source));
  }
  bool Empty() const { return sources_.empty(); }

  std::optional<int> Read(PointerSetting setting) override {
    for (auto& source : sources_)
      if (auto value = source->Read(setting)) return value;
    return std::nullopt;
  }
  bool Write(PointerSetting setting, int value) override {
    for (auto& source : sources_)
      if (source->Read(setting)) return source->Write(setting, value);
    return false;
  }

 private:
  std::vector<std::unique_ptr<PointerSettings>> sources_;
};

}  // namespace platform
