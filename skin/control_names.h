/*
 * Collects, as constexpr character arrays grouped by skin file, every string the program uses to
 * find controls and pictures in its skin files, so the windows that look a control up and the
 * table that checks a skin share one spelling. Numbered runs are not written out: NameFamily and
 * NameGrid hold the fixed pieces and the number ranges, and a caller gets each concrete name by
 * looping over the range and calling Name. PictureSet bundles the three state pictures of one
 * control. Equal text can appear under several namespaces ("Ok", "Cancel", "RESET DEFAULT"), each
 * as its own array.
 */
#pragma once
// The control names the program looks up in each skin file, one namespace per file. Windows and
// pages use these constants; `ExpectedControls` (expected_controls.h) lists the ones each file
// must provide, and `zentak-skin check` holds a skin set against that list.
//
// Names are matched exactly and case-sensitively, so they are kept character for character as
// the program has always spelled them, slips included ("Borwse", "Cancle", "executeable").
#include <string>
#include <string_view>

namespace skin_names {

// A numbered run of names: before + n + after for n in first..last ("Btn1" ... "Btn16").
struct NameFamily {
  // Text placed in front of the number. It is a string_view over a literal, which lets a family be
  // an inline constexpr constant.
  std::string_view before;
  // First number of the run, inclusive; the run covers last - first + 1 names, so {"Page", 1, 5}
  // gives five. A loop from first to last, as in expected_controls.cpp, produces nothing when
  // first is above last.
  int first;
  int last;
  // Defaults to empty, so a three-field family such as {"Btn", 1, 16} ends at the number
  // ("Btn16"), while kProfileLabel passes "_1" and gets "Profile3_1".
  std::string_view after = {};

  // Builds a new string on every call; std::to_string writes the plain decimal with no padding, so
  // {"DeviceSel", 1, 10}.Name(10) is "DeviceSel10". n is not checked against first and last.
  std::string Name(int n) const {
    return std::string(before) + std::to_string(n) + std::string(after);
  }
};

// A two-level numbered run: before + row + middle + column + after, row-major, the first `count`
// of them ("DPI Level1 Check1" ... "DPI Level6 Check9", "[0][0]" ... "[3][4]").
struct NameGrid {
  // Text in front of the row number; any space before the number has to be part of this text.
  std::string_view before;
  // Row range, inclusive at both ends; rows form the outer loop of the expansion.
  int firstRow, lastRow;
  // Text between row and column; for kDpiLevelCheck it is " Check", which carries the space that
  // separates the two parts.
  std::string_view middle;
  // Column range, inclusive at both ends; columns form the inner loop, so each row is finished
  // before the next starts.
  int firstColumn, lastColumn;
  // Defaults to empty; kStandard uses "]" to close the second bracket.
  std::string_view after = {};
  // Expansion stops once count names are made. For kStandard, rows 0 to 2 give 24 and row 3 gives
  // columns 0 to 4, which makes 29, so "[3][5]" to "[3][7]" are left out.
  int count = 0;  // 0: every cell

  // With kDpiLevelCheck, Name(1, 9) gives "DPI Level" + "1" + " Check" + "9", that is "DPI Level1
  // Check9". Neither argument is checked against its range.
  std::string Name(int row, int column) const {
    return std::string(before) + std::to_string(row) + std::string(middle) +
           std::to_string(column) + std::string(after);
  }
};

// Three whole-control replacement pictures (normal, hover, pressed) that code puts over a control.
struct PictureSet {
  // File names in state order: resting, pointer over, pressed. Entry::Pictures in
  // expected_controls.cpp appends them in this order.
  std::string_view normal, over, down;
};

// Close elements every pop-up accepts besides its own OK and cancel buttons.
namespace popup {
// The four names that Popup() in expected_controls.cpp puts at the head of each pop-up's expected
// list are kOk, kCancel, kExit and kTitle.
inline constexpr char kOk[] = "BUTTON_OK";
inline constexpr char kCancel[] = "BUTTON_CANCEL";
inline constexpr char kExit[] = "BUTTON_EXIT";
// "Caption Title" has a space, so it is a different name from any underscore spelling.
inline constexpr char kTitle[] = "Caption Title";
// Differs from kAltOk only in case; with case-sensitive matching "OK" and "Ok" are two separate
// names.
inline constexpr char kAltOkUpper[] = "OK";
inline constexpr char kAltOk[] = "Ok";
inline constexpr char kAltCancel[] = "Cancel";
// The misspelled "Cancle" is kept; it and kAltCancel are two separate names.
inline constexpr char kAltCancle[] = "Cancle";
// Same text as main::kExit, in a separate array.
inline constexpr char kAltExit[] = "Exit";
}  // namespace popup

// Colour controls shared by the lighting pages and the colour pop-ups.
namespace colour {
// The colour names are lower case joined by underscores, unlike the capitalised, space-separated
// names of the other groups.
inline constexpr char kRed[] = "red";
inline constexpr char kGreen[] = "green";
inline constexpr char kBlue[] = "blue";
// Each caption and edit name is a channel name plus a suffix: "red" gives "red_caption" and
// "red_edit".
inline constexpr char kRedCaption[] = "red_caption";
inline constexpr char kGreenCaption[] = "green_caption";
inline constexpr char kBlueCaption[] = "blue_caption";
inline constexpr char kRedEdit[] = "red_edit";
inline constexpr char kGreenEdit[] = "green_edit";
inline constexpr char kBlueEdit[] = "blue_edit";
// The selector and its bar differ only by the "_bar" suffix.
inline constexpr char kColorSelect[] = "color_select";
inline constexpr char kColorSelectBar[] = "color_select_bar";
// Expands to "UserDef1" through "UserDef9", nine names with no separator before the number.
inline constexpr NameFamily kUserDef{"UserDef", 1, 9};
}  // namespace colour

// Light controls shared by the synchronisation page and the device lighting pages.
namespace light {
// These names start with "Light" or "Led", are capitalised and use spaces; a file can use them
// only if it spells them exactly this way.
inline constexpr char kEffectCaption[] = "Light Effect Caption";
inline constexpr char kEffectSelect[] = "Light Effect Select";
inline constexpr char kSpeedCaption[] = "Light Speed Caption";
inline constexpr char kSpeedSlowCaption[] = "Light Speed Slow Caption";
inline constexpr char kSpeedFastCaption[] = "Light Speed Fast Caption";
// The speed track bar also appears in the extended colour pop-up's expected list as well as on the
// lighting pages.
inline constexpr char kSpeedTrackBar[] = "Light Speed TrackBar";
inline constexpr char kBrightCaption[] = "Light Bright Caption";
inline constexpr char kBrightTrackBar[] = "Light Bright TrackBar";
inline constexpr char kLightCaption[] = "Light Caption";
inline constexpr char kLedSetupCaption[] = "Led Setup Caption";
// "RGB" is in capitals here, though other names capitalise only the first letter.
inline constexpr char kLedRgbMode[] = "Led RGB Mode";
inline constexpr char kLedSingleMode[] = "Led Single Mode";
// The caption of a mode is the mode's name plus " Caption".
inline constexpr char kLedRgbModeCaption[] = "Led RGB Mode Caption";
inline constexpr char kLedSingleModeCaption[] = "Led Single Mode Caption";
// The logo LED colour control; the mouse scroll-wheel LEDs use mouse::kLedScrollColor instead.
inline constexpr char kLedLogoColor[] = "Led Logo Color";
}  // namespace light

// "skin_main.ini": the main window's frame, header, function-page bar and profile selector.
namespace main {
// Key used for this file's entry in the expected-control table.
inline constexpr char kFile[] = "skin_main.ini";
inline constexpr char kMin[] = "Min";
inline constexpr char kExit[] = "Exit";
// "Ok", the same text as popup::kAltOk, not popup::kOk's "BUTTON_OK".
inline constexpr char kOk[] = "Ok";
inline constexpr char kApply[] = "Apply";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kHelp[] = "Help";
inline constexpr char kWeb1[] = "Web1";
// "Page Pos" is a different name from the mouse sensitivity page's "Page Posi".
inline constexpr char kPagePos[] = "Page Pos";
inline constexpr char kLanguage[] = "Language";
inline constexpr char kPrevDevicePage[] = "Prev Device Page";
inline constexpr char kNextDevicePage[] = "Next Device Page";
inline constexpr char kFuncPageArea[] = "Func Page Area";
// "Page1" through "Page5".
inline constexpr NameFamily kPage{"Page", 1, 5};
// "Macro Group1" through "Macro Group3"; the number follows "Group" directly, with no space.
inline constexpr NameFamily kMacroGroup{"Macro Group", 1, 3};
inline constexpr char kProfileSelect[] = "Profile Select";
// A separate control from kProfileSelect; in the shown table only these two profile selectors are
// listed, so they stay single names, not a family.
inline constexpr char kProfileSelect1[] = "Profile Select1";
inline constexpr char kProfileManagement[] = "Profile Management";
// Uses "-1" with a hyphen, not the bare "1" of kProfileSelect1.
inline constexpr char kProfileManagement1[] = "Profile Management-1";
inline constexpr char kUpdateTool[] = "Update Tool";
inline constexpr char kDeviceSelectPopup[] = "Device Select Popup";
inline constexpr char kResetDefault[] = "RESET DEFAULT";
inline constexpr char kResetDefaultString[] = "RESET DEFAULT String";
inline constexpr char kDeviceCaption1[] = "Device Caption1";
inline constexpr char kDeviceCaption[] = "Device Caption";
inline constexpr char kPageCaption[] = "Page Caption";
inline constexpr char kSwFwVersion[] = "SW/FW Version";
inline constexpr char kHwVersion[] = "HW Version";
inline constexpr char kSwVersion[] = "SW Version";
inline constexpr char kDeviceImage[] = "Device Image";
// Keeps the spelling "BORWSE" in capitals; update::kBorwse uses "Borwse".
inline constexpr char kUpdateFwBrowse[] = "Update FW BORWSE";
inline constexpr char kUpdateFwLocalFileName[] = "Update FW local file name";
inline constexpr char kUpdateFwProgressBar[] = "Update FW ProgressBar";
inline constexpr char kUpdatePathStr[] = "Update PATH str";
inline constexpr char kUpdateFwStateCaption[] = "Update FW State Caption";

// Whole-control pictures in the skin folder that re-image "Func Page Area" and "Update Tool".
inline constexpr PictureSet kFuncPageWithGroup{"Main_FuncPage_With_Group_normal.bmp",
                                               "Main_FuncPage_With_Group_over.bmp",
                                               "Main_FuncPage_With_Group_down.bmp"};
// Set used in place of kFuncPageWithGroup; its three file names are built the same way, with
// "No_Group" instead of "With_Group".
inline constexpr PictureSet kFuncPageNoGroup{"Main_FuncPage_No_Group_normal.bmp",
                                             "Main_FuncPage_No_Group_over.bmp",
                                             "Main_FuncPage_No_Group_down.bmp"};
// A third picture set for "Func Page Area".
inline constexpr PictureSet kFuncPage6{"Main_FuncPage_6_normal.bmp", "Main_FuncPage_6_over.bmp",
                                       "Main_FuncPage_6_down.bmp"};
// Pictures for "Update Tool" in its plain state.
inline constexpr PictureSet kUpdateToolIdle{"Main_UpdateToolButton_normal.bmp",
                                            "Main_UpdateToolButton_over.bmp",
                                            "Main_UpdateToolButton_down.bmp"};
// Differs from kUpdateToolIdle only by "-1" before the state suffix of each file name.
inline constexpr PictureSet kUpdateToolOffered{"Main_UpdateToolButton-1_normal.bmp",
                                               "Main_UpdateToolButton-1_over.bmp",
                                               "Main_UpdateToolButton-1_down.bmp"};
}  // namespace main

// "skin_main_synchronize.ini": the lighting synchronisation page.
namespace sync_page {
// Key of the synchronisation page's entry in the expected-control table.
inline constexpr char kFile[] = "skin_main_synchronize.ini";
// The eight icon names differ only in the last word; kDeviceIcons orders them by bit number.
inline constexpr char kDeviceIconKeyboard[] = "Device Icon Keyboard";
inline constexpr char kDeviceIconMouse[] = "Device Icon Mouse";
inline constexpr char kDeviceIconMousePad[] = "Device Icon MousePad";
inline constexpr char kDeviceIconHeadset[] = "Device Icon Headset";
inline constexpr char kDeviceIconSpeaker[] = "Device Icon Speaker";
inline constexpr char kDeviceIconChassis[] = "Device Icon Chassis";
inline constexpr char kDeviceIconFan[] = "Device Icon Fan";
// Last of the eight, at index 7 of kDeviceIcons.
inline constexpr char kDeviceIconHub[] = "Device Icon Hub";
// By device-kind bit number.
inline constexpr const char* kDeviceIcons[] = {
    kDeviceIconKeyboard, kDeviceIconMouse,   kDeviceIconMousePad, kDeviceIconHeadset,
    kDeviceIconSpeaker,  kDeviceIconChassis, kDeviceIconFan,      kDeviceIconHub};
// Named like the shared light captions but kept in this namespace; the two brightness captions sit
// beside light::kBrightCaption on this page.
inline constexpr char kBrightOffCaption[] = "Light Bright Off Caption";
inline constexpr char kBrightBrightCaption[] = "Light Bright Bright Caption";
}  // namespace sync_page

// "skin_message.ini": the message box.
namespace message {
// Key of the message box's entry in the expected-control table.
inline constexpr char kFile[] = "skin_message.ini";
inline constexpr char kCaptionMessage[] = "Caption Message";
// A second message caption, separate from kCaptionMessage by the trailing "1".
inline constexpr char kCaptionMessage1[] = "Caption Message1";
// "BUTTON_OK1" is a separate name from popup::kOk's "BUTTON_OK".
inline constexpr char kOk1[] = "BUTTON_OK1";
}  // namespace message

// The button-function window: the six mode skins and the two inserts of the macro manager.
namespace macro {
// Skin file of mode 0, key combination; each mode and insert below has its own file and its own
// table entry.
inline constexpr char kShortcutFile[] = "skin_shortcut.ini";
inline constexpr char kFireButtonFile[] = "skin_fire_button.ini";
inline constexpr char kFireClickFile[] = "skin_fire_click.ini";
inline constexpr char kManagerFile[] = "skin_macro_manager.ini";
inline constexpr char kSelectFile[] = "skin_select_macro.ini";
// File of mode 5; it has "vyk_mouse" in its name but belongs to the button-function window.
inline constexpr char kSmartKeyFile[] = "skin_vyk_mouse_smartkey_delay.ini";
inline constexpr char kInsertFile[] = "skin_macro_insert.ini";
// Smaller insert holding only the fixed-delay controls, a subset of kInsertFile's.
inline constexpr char kInsertDelayFile[] = "skin_macro_insert_delay.ini";

// Mode 0: key combination.
inline constexpr char kCtrl[] = "Ctrl";
// The three modifier names are plain words, while the Windows key has a plus sign in kWin.
inline constexpr char kShift[] = "Shift";
inline constexpr char kAlt[] = "Alt";
// The "+" is part of the name, and kCaptionWin keeps it too.
inline constexpr char kWin[] = "Win+";
inline constexpr char kCaptionCtrl[] = "Caption Ctrl";
inline constexpr char kCaptionShift[] = "Caption Shift";
inline constexpr char kCaptionAlt[] = "Caption Alt";
inline constexpr char kCaptionWin[] = "Caption Win+";
// A single capitalised word, distinct from any caption name.
inline constexpr char kNone[] = "None";
// A space separates "Single" and "Key".
inline constexpr char kSingleKey[] = "Single Key";

// Modes 1 and 2: repeated click or key.
inline constexpr char kBtn[] = "btn";
// The repeat-mode names are all lower case.
inline constexpr char kSpeed[] = "speed";
// Shared by both repeat-mode files, with kBtn and kSpeed.
inline constexpr char kTimes[] = "times";

// Mode 3: macro manager.
inline constexpr char kNew[] = "BUTTON_New";
// Manager buttons mostly begin with "BUTTON_" and use underscores.
inline constexpr char kDelete[] = "BUTTON_Delete";
inline constexpr char kExportMacro[] = "BUTTON_ExportMacro";
inline constexpr char kImportMacro[] = "BUTTON_ImportMacro";
inline constexpr char kStartRecord[] = "BUTTON_Start_Record";
inline constexpr char kDelayOnOff[] = "BUTTON_Delay_ON_OFF";
// kDelayOn, kDelayOff and kDelayOnFixed are three options, separate from the toggle kDelayOnOff.
inline constexpr char kDelayOn[] = "BUTTON_Delay_ON";
inline constexpr char kDelayOff[] = "BUTTON_Delay_OFF";
inline constexpr char kDelayOnFixed[] = "BUTTON_Delay_ON_FIXED";
inline constexpr char kRecordAfter[] = "Record After";
inline constexpr char kRecordBefore[] = "Record Before";
inline constexpr char kLoopTimes[] = "BUTTON_LoopTimes";
// The two "Until" variants add a suffix to kLoopTimes, so all three are separate names.
inline constexpr char kLoopTimesUntilPress[] = "BUTTON_LoopTimes_Until_Press";
inline constexpr char kLoopTimesUntilRelease[] = "BUTTON_LoopTimes_Until_Release";
// "Macro_Select", differing only by the underscore from kMacroSelect's "Macro Select"; both are
// listed for the manager file.
inline constexpr char kMacroSelectUnderscore[] = "Macro_Select";
inline constexpr char kMacroSelect[] = "Macro Select";
inline constexpr char kInsertDelay[] = "Insert_Delay";
inline constexpr char kItemDelete[] = "Macro_Item_Delete";
inline constexpr char kItemDeleteAll[] = "Macro_Item_Delete_All";
inline constexpr char kItemUp[] = "Macro_Item_Up";
inline constexpr char kItemDown[] = "Macro_Item_Down";
inline constexpr char kItemInsert[] = "Macro_Item_Insert";
// Used by both insert files, not by the manager itself.
inline constexpr char kInsertModeSelect[] = "Insert Mode Select";
inline constexpr char kEditMacroName[] = "Edit_Macro_Name";
inline constexpr char kListMacroName[] = "BUTTON_List_MacroName";
inline constexpr char kListKeySequence[] = "BUTTON_List_key_sequence_ex";
// The four column names are kListKeySequence plus "_No", "_Device", "_Action" or "_Key".
inline constexpr char kListColumnNo[] = "BUTTON_List_key_sequence_ex_No";
inline constexpr char kListColumnDevice[] = "BUTTON_List_key_sequence_ex_Device";
inline constexpr char kListColumnAction[] = "BUTTON_List_key_sequence_ex_Action";
inline constexpr char kListColumnKey[] = "BUTTON_List_key_sequence_ex_Key";
inline constexpr char kEditTimes[] = "Edit_Times";
inline constexpr char kEditFixedDelay[] = "Edit_Fixed_Delay";
inline constexpr char kPageInsertOption[] = "Page Insert Option";
inline constexpr char kCaptionMacroSelect[] = "Caption Macro Select";
inline constexpr char kCaptionMacroName[] = "Caption Macro Name";
inline constexpr char kCaptionEditTimes[] = "Caption Edit Times";
// The caption name embeds the whole button name: "Caption " + "BUTTON_LoopTimes_Until_Press".
inline constexpr char kCaptionLoopUntilPress[] = "Caption BUTTON_LoopTimes_Until_Press";
inline constexpr char kCaptionLoopUntilRelease[] = "Caption BUTTON_LoopTimes_Until_Release";
inline constexpr char kCaptionDelayTime[] = "Caption Delay Time";
inline constexpr char kCaptionEditDelay[] = "Caption Edit Delay";
inline constexpr char kCaptionDelayOn[] = "Caption Delay On";
inline constexpr char kCaptionDelayOff[] = "Caption Delay Off";
inline constexpr char kCaptionDelayFixed[] = "Caption Delay Fixed";
inline constexpr char kCaptionRecordMode[] = "Caption Record Mode";
inline constexpr char kCaptionRecordBefore[] = "Caption Record Before";
inline constexpr char kCaptionRecordAfter[] = "Caption Record After";
// "SeqEx" and capital "NO" differ from the column names' "key_sequence_ex" and "_No".
inline constexpr char kCaptionKeySeqNo[] = "Caption Key SeqEx NO";
inline constexpr char kCaptionKeySeqDevice[] = "Caption Key SeqEx Device";
inline constexpr char kCaptionKeySeqAction[] = "Caption Key SeqEx Action";
inline constexpr char kCaptionKeySeqKey[] = "Caption Key SeqEx Key";
inline constexpr char kCaptionInsertOption[] = "Caption Insert Option";
// Frames drawn around the repeat and fixed-delay edits, in the skin folder.
inline constexpr char kRepeatEditFrame[] = "Macro_RepeatEdit.bmp";
// Bare file names with no folder; expected_controls.cpp adds both frames without the "image/"
// prefix.
inline constexpr char kDelayEditFrame[] = "Macro_DelayEdit.bmp";

// Mode 4: macro choice.
inline constexpr char kRepeatTimes[] = "Repeat Times";
// The three repeat choices each have a "Caption " partner below.
inline constexpr char kRepeatAlways[] = "Repeat Always";
inline constexpr char kRepeatBreak[] = "Repeat Break";
inline constexpr char kCaptionRepeatTimes[] = "Caption Repeat Times";
inline constexpr char kCaptionRepeatAlways[] = "Caption Repeat Always";
inline constexpr char kCaptionRepeatBreak[] = "Caption Repeat Break";

// Mode 5: smart-key delay.
inline constexpr char kSmartKey[] = "Smart Key";
// Two text controls beside the smart-key control, told apart by the trailing digit.
inline constexpr char kSmartKeyString1[] = "Smart Key String1";
inline constexpr char kSmartKeyString2[] = "Smart Key String2";
}  // namespace macro

// "skin_color_choice.ini" and "skin_colorEx_choice.ini": the colour pop-ups.
namespace color_choice {
// The plain and extended pop-ups have separate table entries; the extended one adds the effect
// controls below.
inline constexpr char kFile[] = "skin_color_choice.ini";
inline constexpr char kExFile[] = "skin_colorEx_choice.ini";
inline constexpr char kCaptionColorControl[] = "Caption Color Control";
// Lower case with spaces, like the colour names.
inline constexpr char kStandardColor[] = "standard color";
inline constexpr char kCustomColor[] = "custom color";
// The 29 standard colours, index = 8 * row + column.
inline constexpr NameGrid kStandard{"[", 0, 3, "][", 0, 7, "]", 29};
// Lower case "current color" uses a space, while "rgb_edit" uses an underscore.
inline constexpr char kCurrentColor[] = "current color";
inline constexpr char kRgbEdit[] = "rgb_edit";
// A single word in mixed case with no separator.
inline constexpr char kAppendToUser[] = "AppendToUser";
// Effect settings; present in the extended pop-up only.
inline constexpr char kDirectionRight[] = "Direction Right";
// The two direction names differ only in the last word.
inline constexpr char kDirectionLeft[] = "Direction Left";
inline constexpr char kPlayTimeUpDownBox[] = "Play Time UpDownBox";
// The edit beside kPlayTimeUpDownBox.
inline constexpr char kPlayTimeEdit[] = "Play Time Edit";
}  // namespace color_choice

// "skin_profile_manager.ini": the profile manager pop-up.
namespace profile_manager {
// Key of the profile manager's entry in the expected-control table.
inline constexpr char kFile[] = "skin_profile_manager.ini";
inline constexpr char kCaptionProfileList[] = "Caption Profile List";
inline constexpr char kCaptionProfileItem[] = "Caption Profile Item";
inline constexpr char kCaptionProfileName[] = "Caption Profile Name";
inline constexpr char kCaptionHintProfileName[] = "Caption Hint Profile Name";
inline constexpr char kCaptionProfilePath[] = "Caption Profile Path";
inline constexpr char kProfileApply[] = "Profile Apply";
// Expands to "Profile1" through "Profile5".
inline constexpr NameFamily kProfile{"Profile", 1, 5};
// Same run with the suffix "_1": "Profile1_1" through "Profile5_1", five names separate from
// kProfile's.
inline constexpr NameFamily kProfileLabel{"Profile", 1, 5, "_1"};
inline constexpr char kProfileName[] = "Profile name";
// Keeps the spelling "executeable" and the lower case "path".
inline constexpr char kExecutablePath[] = "Gaming path to executeable";
// Lower case "browser1" with a digit; a single name, not a family.
inline constexpr char kBrowser1[] = "browser1";
inline constexpr char kImport[] = "Import";
inline constexpr char kExport[] = "Export";
}  // namespace profile_manager

// "skin_update_hint.ini" (list page) and "skin_update_exe.ini" (progress page).
namespace update {
// List page and progress page are separate files with separate entries.
inline constexpr char kHintFile[] = "skin_update_hint.ini";
inline constexpr char kExeFile[] = "skin_update_exe.ini";
// "DeviceSel1" through "DeviceSel10", ten names.
inline constexpr NameFamily kDeviceSel{"DeviceSel", 1, 10};
inline constexpr char kUpdate[] = "Update";
inline constexpr char kDownload[] = "Download";
// Same text as main::kCancel, in a separate array.
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kCaptionPath[] = "Caption Path";
inline constexpr char kLocalFileName[] = "local file name";
// The "Borwse" spelling differs from main::kUpdateFwBrowse's "BORWSE" in case as well.
inline constexpr char kBorwse[] = "Borwse";
inline constexpr char kClose[] = "Close";
// "ProgressBar" is one word here, while main::kUpdateFwProgressBar has a space before it.
inline constexpr char kProgressBar[] = "ProgressBar";
inline constexpr char kCaptionState[] = "Caption State";
inline constexpr char kCaptionDownloadFileName[] = "Caption Download FileName";
inline constexpr char kCaptionHint[] = "Caption Hint";
}  // namespace update

// The gaming mouse's pages.
namespace mouse {
// The mouse's skin files follow one pattern, "skin_vyk_mouse_" plus the page name; the sensitivity
// tabs add a second part.
inline constexpr char kButtonFile[] = "skin_vyk_mouse_button.ini";
inline constexpr char kSensitivityFile[] = "skin_vyk_mouse_sensitivity.ini";
inline constexpr char kLightingFile[] = "skin_vyk_mouse_lighting.ini";
inline constexpr char kDpiFile[] = "skin_vyk_mouse_sensitivity_dpi.ini";
inline constexpr char kPollingRateFile[] = "skin_vyk_mouse_sensitivity_polling_rate.ini";
inline constexpr char kDoubleClickFile[] = "skin_vyk_mouse_sensitivity_double_click.ini";
inline constexpr char kPointerSpeedFile[] = "skin_vyk_mouse_sensitivity_pointer_speed.ini";
inline constexpr char kScrollSpeedFile[] = "skin_vyk_mouse_sensitivity_scroll_speed.ini";

// Button page.
inline constexpr NameFamily kBtn{"Btn", 1, 16};
// "Ext Btn1" through "Ext Btn16", with no space before the number.
inline constexpr NameFamily kExtBtn{"Ext Btn", 1, 16};
inline constexpr char kMouseImageExtArea[] = "Mouse Image Ext Area";
inline constexpr char kMacroManager[] = "Macro Manager";
// Same text as main::kResetDefault; each window looks it up in its own file.
inline constexpr char kResetDefault[] = "RESET DEFAULT";
inline constexpr char kResetDefaultString[] = "RESET DEFAULT String";
inline constexpr char kSmartKeyCaption[] = "Smart Key Caption";
inline constexpr char kSmartKey[] = "Smart Key";
// Pictures in the skin's "image" folder: "vyk_MouseImage0.jpg" at rest, "vyk_MouseImage<j>.jpg"
// with button j highlighted.
inline constexpr char kMouseImageStem[] = "vyk_MouseImage";
// Joined to kMouseImageStem and a number to make each picture name.
inline constexpr char kMouseImageExtension[] = ".jpg";
// Number of buttons; the pictures run from 0 to this value inclusive, 17 files, since 0 is the
// resting picture.
inline constexpr int kMouseButtons = 16;

// Sensitivity page and its tabs.
inline constexpr char kPagePosi[] = "Page Posi";
// "Page Posi" differs from main::kPagePos.
inline constexpr char kTabDpi[] = "Tab Dpi";
inline constexpr char kTabReportRate[] = "Tab Report Rate";
// The tab names use spaces and no trailing "Caption".
inline constexpr char kTabDoubleClick[] = "Tab Double Click";
inline constexpr char kTabPointSpeed[] = "Tab Point Speed";
inline constexpr char kTabScrollSpeed[] = "Tab Scroll Speed";

// DPI sub-page; levels are numbered 1 to 6.
inline constexpr NameFamily kDpiMode{"DPI Mode", 1, 6};
// Each DPI family below gives six names, one per level, as "DPI Caption1" through "DPI Caption6".
inline constexpr NameFamily kDpiCaption{"DPI Caption", 1, 6};
inline constexpr NameFamily kDpiEnable{"DPI Enable", 1, 6};
inline constexpr NameFamily kDpiColor{"DPI Color", 1, 6};
// "DPI Level TrackBar1" through "DPI Level TrackBar6": the number follows "TrackBar", not "Level".
inline constexpr NameFamily kDpiLevelTrackBar{"DPI Level TrackBar", 1, 6};
// count is left at 0, so all 6 x 9 = 54 names are made, from "DPI Level1 Check1" to "DPI Level6
// Check9".
inline constexpr NameGrid kDpiLevelCheck{"DPI Level", 1, 6, " Check", 1, 9};

// Report-rate sub-page.
inline constexpr char k125Hz[] = "125 Hz";
// Each rate name is the number, a space and "Hz".
inline constexpr char k250Hz[] = "250 Hz";
inline constexpr char k500Hz[] = "500 Hz";
inline constexpr char k1000Hz[] = "1000 Hz";

// Double-click, pointer and scroll sub-pages.
inline constexpr char kLowCaption[] = "Low Caption";
// kLowCaption and kHighCaption are shared by the double-click, pointer and scroll sub-pages, each
// in its own file.
inline constexpr char kHighCaption[] = "High Caption";
inline constexpr char kDoubleClickTrackBar[] = "Double Click Track Bar";
// "Track Bar" is two words here, unlike the light pages' "TrackBar".
inline constexpr char kPointSpeedTrackBar[] = "Point Speed Track Bar";
inline constexpr char kEnhancePointPrecision[] = "Enhance Point Precision";
inline constexpr char kEnhancePointPrecisionCaption[] = "Enhance Point Precision Caption";
inline constexpr char kScrollSpeedTrackBar[] = "Scroll Speed Track Bar";
inline constexpr char kScrollLineCaption[] = "Scroll Line Caption";
// The digit is inside the name: "Scroll 1 Page".
inline constexpr char kScroll1Page[] = "Scroll 1 Page";
inline constexpr char kScroll1PageCaption[] = "Scroll 1 Page Caption";

// Lighting page (with the shared light and colour names).
inline constexpr char kLightEffectOff[] = "Light Effect Off";
// The five effect names share the prefix "Light Effect ".
inline constexpr char kLightEffectLighted[] = "Light Effect Lighted";
inline constexpr char kLightEffectBreath[] = "Light Effect Breath";
inline constexpr char kLightEffectBlink[] = "Light Effect Blink";
inline constexpr char kLightEffectPulse[] = "Light Effect Pulse";
// The caption for the off state, separate from light::kLightCaption.
inline constexpr char kLightOffCaption[] = "Light Off Caption";
// Four controls carry this name, one per scroll-wheel LED, in LED order.
inline constexpr char kLedScrollColor[] = "Led Scroll Color";
// Controls with the name kLedScrollColor; the expected list holds that name once.
inline constexpr int kLedScrollColorCount = 4;
inline constexpr char kResetSingleLedSetup[] = "Reset Single Led Setup";
// The reset control's caption is its name plus " Caption".
inline constexpr char kResetSingleLedSetupCaption[] = "Reset Single Led Setup Caption";
}  // namespace mouse

// The gaming headset's pages.
namespace headset {
// The headset's skin files begin with "skin_headset_".
inline constexpr char kAudioFile[] = "skin_headset_audio.ini";
inline constexpr char kEqFile[] = "skin_headset_eq.ini";
inline constexpr char kVirtual7ch1File[] = "skin_headset_virtual7ch1.ini";
inline constexpr char kLightingFile[] = "skin_headset_lighting.ini";

// Audio page.
inline constexpr char kMasterVolumeTrackBar[] = "Headset Master Volume TrackBar";
// The three headset volume bars start with "Headset", the microphone bar does not.
inline constexpr char kLeftVolumeTrackBar[] = "Headset Left Volume TrackBar";
inline constexpr char kRightVolumeTrackBar[] = "Headset Right Volume TrackBar";
inline constexpr char kMicVolumeTrackBar[] = "Mic Volume TrackBar";
inline constexpr char kHeadsetMute[] = "Headset Mute";
inline constexpr char kMicMute[] = "Mic Mute";
inline constexpr char kHeadsetVolumeCaption[] = "Headset Volume Caption";
// The volume captions are each track bar's name with " TrackBar" replaced by " Caption".
inline constexpr char kMasterVolumeCaption[] = "Headset Master Volume Caption";
inline constexpr char kLeftVolumeCaption[] = "Headset Left Volume Caption";
inline constexpr char kRightVolumeCaption[] = "Headset Right Volume Caption";
inline constexpr char kMicVolumeCaption[] = "Mic Volume Caption";
inline constexpr char kHeadsetMuteCaption[] = "Headset Mute Caption";
inline constexpr char kMicMuteCaption[] = "Mic Mute Caption";

// Equaliser page; presets in order 0 to 5.
inline constexpr char kEqDefault[] = "Eq Default";
// The preset names share the prefix "Eq "; kEqPresets puts kEqDefault through kEqSurround at
// indexes 0 to 5.
inline constexpr char kEqTheater[] = "Eq Theater";
inline constexpr char kEqBathroom[] = "Eq Bathroom";
inline constexpr char kEqLivingroom[] = "Eq Livingroom";
inline constexpr char kEqCorridor[] = "Eq Corridor";
inline constexpr char kEqSurround[] = "Eq Surround";
inline constexpr const char* kEqPresets[] = {kEqDefault,    kEqTheater,  kEqBathroom,
                                             kEqLivingroom, kEqCorridor, kEqSurround};
// A control separate from kEqSurround, though its name starts the same way.
inline constexpr char kEqSurroundEnabled[] = "Eq Surround Enabled";
// The control the curve pictures are shown in.
inline constexpr char kEqImage[] = "Eq Image";
// Curves of presets 0 to 4 in the skin's "image" folder.
inline constexpr const char* kEqPictures[] = {
    "headset_eq_default.jpg", "headset_eq_theater.jpg", "headset_eq_bathroom.jpg",
    "headset_eq_livingroom.jpg", "headset_eq_corridor.jpg"};

// Virtual 7.1 page; channels in profile order.
inline constexpr char kVirtual7ch1Enabled[] = "Virtual7ch1 Enabled";
// Eight track bars; index i here and in kChannelAreas refers to the same channel.
inline constexpr const char* kChannelTrackBars[] = {
    "Virtual7ch1 Lb TrackBar", "Virtual7ch1 Ls TrackBar", "Virtual7ch1 L TrackBar",
    "Virtual7ch1 C TrackBar",  "Virtual7ch1 Sub TrackBar", "Virtual7ch1 R TrackBar",
    "Virtual7ch1 Rs TrackBar", "Virtual7ch1 Rb TrackBar"};
// Eight area names, index-aligned with kChannelTrackBars; each ends in " Ex" in place of "
// TrackBar".
inline constexpr const char* kChannelAreas[] = {
    "Virtual7ch1 Lb Ex", "Virtual7ch1 Ls Ex",  "Virtual7ch1 L Ex",  "Virtual7ch1 C Ex",
    "Virtual7ch1 Sub Ex", "Virtual7ch1 R Ex", "Virtual7ch1 Rs Ex", "Virtual7ch1 Rb Ex"};

// Lighting page (with the shared light names).
inline constexpr char kLightEffectSel[] = "Light Effect Sel";
// Like the mouse captions, the headset effect captions are the effect name plus " Caption".
inline constexpr char kLightEffectLightedCaption[] = "Light Effect Lighted Caption";
inline constexpr char kLightEffectBreathCaption[] = "Light Effect Breath Caption";
inline constexpr char kLightEffectBlinkCaption[] = "Light Effect Blink Caption";
// "Dim" is used here, while the sync page has "Light Bright Off Caption".
inline constexpr char kLightDimCaption[] = "Light Dim Caption";
}  // namespace headset

// Device pictures in the skin's "image" folder, shown in the main window's "Device Image".
namespace device_image {
// Joined with "image/" in the expected table, giving "image/vyk_mouse_image.jpg".
inline constexpr char kMouse[] = "vyk_mouse_image.jpg";
// Also joined with "image/" in the expected table.
inline constexpr char kHeadset[] = "headset_image.jpg";
}  // namespace device_image

}  // namespace skin_names
