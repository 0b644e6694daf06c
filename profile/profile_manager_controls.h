/*
 * Names of the elements in the profile manager's skin file, which the window compares against
 * button names and uses to set captions.
 */
#pragma once
// Control names of "skin_profile_manager.ini".
namespace profile::controls {
inline constexpr char kFile[] = "skin_profile_manager.ini";
inline constexpr char kTitle[] = "Caption Title";
inline constexpr char kCaptionProfileList[] = "Caption Profile List";
inline constexpr char kCaptionProfileItem[] = "Caption Profile Item";
inline constexpr char kCaptionProfileName[] = "Caption Profile Name";
inline constexpr char kCaptionHintProfileName[] = "Caption Hint Profile Name";
inline constexpr char kCaptionProfilePath[] = "Caption Profile Path";
inline constexpr char kProfileApply[] = "Profile Apply";
inline constexpr char kProfileName[] = "Profile name";
inline constexpr char kExecutablePath[] = "Gaming path to executeable";
inline constexpr char kBrowser1[] = "browser1";
inline constexpr char kImport[] = "Import";
inline constexpr char kExport[] = "Export";
inline constexpr char kOk[] = "BUTTON_OK";
inline constexpr char kCancel[] = "BUTTON_CANCEL";
// Alternative names kept beside kOk, spelled as they stand.
inline constexpr const char* kOkAlternatives[] = {"OK", "Ok"};
// Alternative names kept beside kCancel, spelled as they stand.
inline constexpr const char* kCancelAlternatives[] = {"Cancel", "Cancle", "Exit", "BUTTON_EXIT"};
// "Profile1" ... "Profile5" and their labels "Profile1_1" ... "Profile5_1".
inline std::string Row(int n) { return "Profile" + std::to_string(n); }
// n is not checked, so any integer gives a name; RowLabel(3) gives "Profile3_1".
inline std::string RowLabel(int n) { return "Profile" + std::to_string(n) + "_1"; }
}  // namespace profile::controls
