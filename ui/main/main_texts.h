#pragma once
// The language entries of the main window's own texts. Its control names and pictures are the
// skin set's (skin/control_names.h, namespace skin_names::main).
namespace ui::main_text {

inline constexpr int kOwnLanguageName = 1;
inline constexpr int kConfig = 5;
inline constexpr int kExit = 6;
inline constexpr int kOk = 80;
inline constexpr int kApply = 81;
inline constexpr int kCancel = 82;
inline constexpr int kProfileManagement = 125;
inline constexpr int kResetDefault = 128;
inline constexpr int kResetDefaultString = 129;
inline constexpr int kResetTitle = 152;
inline constexpr int kResetQuestion = 153;
inline constexpr int kResetWarning = 154;
inline constexpr int kSynchronize = 233;
inline constexpr int kCheckUpdate = 317;

}  // namespace ui::main_text
