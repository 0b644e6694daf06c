#pragma once
// `zentak-skin render`: a skin as the program shows it with every control in one state, as an
// image (each control's area taken from the state's picture over "Normal").
#include <QImage>
#include <filesystem>
#include <optional>
#include <string>

namespace skin_tool {

enum class RenderState { kNormal, kOver, kDown, kDisable };
std::optional<RenderState> ParseRenderState(const std::string& word);

struct RenderRequest {
  std::filesystem::path iniFile;
  RenderState state = RenderState::kNormal;
  bool labels = false;  // write each control's name into its text area (for skin makers)
};

// Nothing when the skin does not load.
std::optional<QImage> RenderSkin(const RenderRequest& request);

}  // namespace skin_tool
