#pragma once
// Names of the language-table entries the program shows, by index. Every table holds the same
// entries at the same indices, so code names a text by its entry, never by its wording; the
// English wording stands beside each name. device/language_text.h looks an entry up.
namespace language_entry {

// The table's own entries, with the same meaning in every table.
inline constexpr int kChineseName = 0;  // the language's name in Chinese; not shown
inline constexpr int kOwnName = 1;      // the language menu's caption
inline constexpr int kFontFile = 2;     // a font file of the "font" folder, or empty
inline constexpr int kPreferredFont = 3;
inline constexpr int kSecondFont = 4;

// Tray menu.
inline constexpr int kConfig = 5;  // "Configuration"
inline constexpr int kExit = 6;    // "Exit"

// Button-function window: mode titles.
inline constexpr int kKeyboardKeys = 17;    // "Keyboard keys"
inline constexpr int kMouseClick = 18;      // "Mouse click"
inline constexpr int kAssignShortcut = 19;  // "ASSIGN A SHORTCUT"
inline constexpr int kSelectAMacro = 55;    // "Select a macro"
inline constexpr int kShift = 56;           // "SHIFT"
inline constexpr int kSmartKey = 78;        // "SMART KEY"

// Dialog buttons.
inline constexpr int kOk = 80;      // "OK"
inline constexpr int kApply = 81;   // "APPLY"
inline constexpr int kCancel = 82;  // "CANCEL"

inline constexpr int kLeftClick = 83;  // "Left click", then "Right click", "Middle click"
inline constexpr int kProfile = 86;    // "PROFILE"

// Function pages of the devices: tab and page caption.
inline constexpr int kButton = 87;            // "BUTTON"
inline constexpr int kSensitivity = 88;       // "SENSITIVITY"
inline constexpr int kLightingEffect = 89;    // "LIGHTING EFFECT"
inline constexpr int kUpdateTitle = 90;       // "UPDATE"
inline constexpr int kButtonAssignment = 91;  // "BUTTON ASSIGNMENT"
inline constexpr int kMacroManager = 92;      // "MACRO MANAGER"

// Sensitivity page.
inline constexpr int kPollingRate = 93;              // "POLLING RATE"
inline constexpr int kDpiSetting = 94;               // "DPI SETTING"
inline constexpr int kDoubleClick = 95;              // "DOUBLE CLICK"
inline constexpr int kPointerSpeed = 96;             // "WINDOWS POINTER SPEED"
inline constexpr int kEnhancePointerPrecision = 97;  // "ENHANCE POINTER PRECISION"
inline constexpr int kScrollSpeed = 98;              // "SCROLL SPEED"
inline constexpr int kScrollOnePage = 99;            // "1PAGE(SCROLLS A FULL PAGE)"
inline constexpr int kLow = 136;                     // "LOW"
inline constexpr int kHigh = 137;                    // "HIGH"

// Lighting: effects, speed, brightness, LEDs.
inline constexpr int kFullLightened = 101;          // "FULL LIGHTENED"
inline constexpr int kBreathingCycle = 102;         // "BREATHING CYCLE"
inline constexpr int kFluid = 103;                  // "FLUID"
inline constexpr int kBlink = 105;                  // "BLINK"
inline constexpr int kSlow = 109;                   // "SLOW"
inline constexpr int kFast = 111;                   // "FAST"
inline constexpr int kBrightest = 115;              // "BRIGHTEST"
inline constexpr int kLightOff = 116;               // "OFF"
inline constexpr int kPulsation = 118;              // "PULSATION"
inline constexpr int kSingleLedSetting = 120;       // "SINGLE LED SETTING"
inline constexpr int kRandom = 121;                 // "RANDOM"
inline constexpr int kColourControl = 124;          // "COLOR CONTROL"
inline constexpr int kLighting = 138;               // "LIGHTING"
inline constexpr int kLightingStep = 145;           // "LIGHTING STEP"
inline constexpr int kLogo = 193;                   // "LOGO"
inline constexpr int kResetSingleLedSetting = 195;  // 'RESET "SINGLE LED SETTING"'
inline constexpr int kLedSetting = 196;             // "LED SETTING"
inline constexpr int kBrightness = 234;             // "BRIGHTNESS"
inline constexpr int kScroll = 239;                 // "SCROLL"

// Profiles and their manager.
inline constexpr int kProfileManagement = 125;  // "GAME PROFILE MANAGEMENT"
inline constexpr int kImport = 181;             // "Import"
inline constexpr int kExport = 182;             // "Export"
inline constexpr int kProfileList = 222;        // "PROFILE LIST"
inline constexpr int kProfileItem = 223;        // "PROFILE ITEM"
inline constexpr int kProfileName = 224;        // "PROFILE NAME"
inline constexpr int kProfilePath = 225;        // "PATH TO EXECUTABLE (*.EXE)"

// Device names.
inline constexpr int kGamingMouse = 127;    // "GAMING MOUSE"
inline constexpr int kGamingHeadset = 261;  // "GAMING HEADSET"

// Reset to factory defaults.
inline constexpr int kResetDefault = 128;        // "GO"
inline constexpr int kResetDefaultString = 129;  // "RESET TO FACTORY DEFAULT"
inline constexpr int kResetTitle = 152;          // "RESET TO DEFAULT SETTING!"
inline constexpr int kResetQuestion = 153;       // "ARE YOU SURE YOU WANT TO CONTINUE?"
inline constexpr int kResetWarning = 154;        // "ALL SETTINGS BE LOST!"

// Update window.
inline constexpr int kBrowse = 130;     // "BROWSE"
inline constexpr int kPathLocal = 131;  // "PATH(LOCAL)"

// Messages.
inline constexpr int kWarning = 151;           // "WARNING!"
inline constexpr int kNeedsClickButton = 191;  // 'AT LEAST ONE BUTTON MUST BE "CLICK"'
inline constexpr int kRequiredVersion = 226;   // "The version of the device at least required ..."
inline constexpr int kOsUnsupported = 279;     // "The OS does not support some of this device!"

// Macro window.
inline constexpr int kSelectMacroFirst = 155;     // "Before you start recording, please select ..."
inline constexpr int kDeleteMacroQuestion = 156;  // "DO YOU REALLY WANT TO DELETE THE MACRO?"
inline constexpr int kStartRecordBefore = 157;    // "START RECORD BEFORE"
inline constexpr int kStartRecordAfter = 158;     // "START RECORD AFTER"
inline constexpr int kInsertDelay = 159;          // "INSERT DELAY"
inline constexpr int kInsertMouseEvent = 160;     // "Insert Mouse Event"
inline constexpr int kEditDelay = 161;            // "Edit Delay"
inline constexpr int kDelete = 162;               // "Delete"
inline constexpr int kLeft = 163;      // "Left", then "Right", "Middle", "Forward", "Backward"
inline constexpr int kRight = 164;     // "Right"
inline constexpr int kMiddle = 165;    // "Middle"
inline constexpr int kForward = 166;   // "Forward"
inline constexpr int kBackward = 167;  // "Backward"
inline constexpr int kDown = 168;      // "Down"
inline constexpr int kUp = 169;        // "Up"
inline constexpr int kClick = 170;     // "Click"
inline constexpr int kDeleteContentQuestion =
    192;                                        // "DO YOU REALLY WANT TO DELETE THE MACRO CONTENT?"
inline constexpr int kPleaseSelectMacro = 198;  // "PLEASE SELECT A MACRO FROM THE LISTBOX"
inline constexpr int kRepeatNumberOrKey =
    199;  // "REPEAT THE SPECIFIED NUMBER OR PRESS ANY KEY ..."
inline constexpr int kRepeatUntilKeyPress = 200;  // "REPEAT UNTIL YOU PRESS ANY KEY TO END"
inline constexpr int kRepeatUntilRelease = 201;   // "REPEAT UNTIL KEY RELEASE"
inline constexpr int kNone = 202;                 // "NONE"
inline constexpr int kSingleKey = 203;            // "(SINGLE KEY)"
inline constexpr int kMacro = 204;                // "MACRO"
inline constexpr int kStart = 206;                // "START"
inline constexpr int kStop = 207;                 // "STOP"
inline constexpr int kNumber = 208;               // "NO."
inline constexpr int kDevice = 209;               // "DEVICE"
inline constexpr int kAction = 210;               // "ACTION"
inline constexpr int kKey = 211;                  // "KEY"
inline constexpr int kRecordMode = 212;           // "RECORD MODE"
inline constexpr int kMacroName = 213;            // "MACRO NAME"
inline constexpr int kMacroSelect = 214;          // "MACRO SELECT"
inline constexpr int kRepeatTheMacro = 215;       // "REPEAT THE MACRO"
inline constexpr int kDelayTime = 216;            // "DELAY TIME"
inline constexpr int kRecord = 217;               // "RECORD"
inline constexpr int kFixed = 218;                // "FIXED"
inline constexpr int kIgnore = 219;               // "IGNORE"
inline constexpr int kPlaybackOption = 320;       // "PLAYBACK-OPTION"
inline constexpr int kInsert = 321;               // "INSERT"
inline constexpr int kSave = 322;                 // "SAVE"
inline constexpr int kInsertDelayBefore = 323;    // "INSERT DELAY BEFORE"
inline constexpr int kInsertDelayAfter = 324;     // "INSERT DELAY AFTER"

// Main window.
inline constexpr int kSynchronize = 233;  // "SYNCHRONIZE"

// Headset pages.
inline constexpr int kHeadsetVolume = 247;  // "HEADSET VOLUME"
inline constexpr int kMasterVolume = 248;   // "MASTER "
inline constexpr int kRightVolume = 249;    // "RIGHT"
inline constexpr int kLeftVolume = 250;     // "LEFT"
inline constexpr int kMute = 251;           // "MUTE"
inline constexpr int kMicVolume = 252;      // "MIC VOLUME"
inline constexpr int kMicMute = 253;        // "MIC MUTE"
inline constexpr int kEqDefault = 255;      // "DEFAULT    ", then "THEATER    " ... "CORRIDOR   "
inline constexpr int kSurround = 260;       // "SURROUND"
inline constexpr int kAudio = 268;          // "AUDIO"
inline constexpr int kEq = 269;             // "EQ"
inline constexpr int kVirtual71 = 270;      // "VIRTUAL 7.1"

// Firmware update.
inline constexpr int kFirmwareFileError = 283;      // "Firmware file error!"
inline constexpr int kConfirmFirmwareUpdate = 284;  // "Are you sure to update the firmware?"
inline constexpr int kDeviceInitial = 285;  // "Device initial…": switching into the boot loader
inline constexpr int kDeviceInitialFailed = 286;  // "Device initial failed!"
inline constexpr int kDataWriting = 287;          // "Data written in ...": erasing and writing
inline constexpr int kDataWriteFailed = 288;      // "Data write failed!"
inline constexpr int kDataVerification = 289;     // "Data Verification ...": reading back
inline constexpr int kDataValidationFailed =
    290;                                   // "Data validation failed!": the read-back differs
inline constexpr int kDeviceReboot = 291;  // "Device reboot…"
inline constexpr int kDeviceRestartFailed =
    292;  // "Device restart failed, please manually insert ..."
inline constexpr int kFirmwareUpdateSuccessful = 293;  // "Firmware update is successful."

// Online update.
inline constexpr int kClose = 304;                 // "CLOSE"
inline constexpr int kOnlineUpdate = 305;          // "Online update"
inline constexpr int kDataDownloading = 306;       // "Data download ..."
inline constexpr int kDataDownloadFailed = 307;    // "Data download failed!"
inline constexpr int kDataDownloadTitle = 308;     // "Data download"
inline constexpr int kUpdateButton = 309;          // "UPDATE"
inline constexpr int kDownloadButton = 310;        // "DOWNLOAD"
inline constexpr int kKeepOnlineHint = 311;        // "Do not power off and plug in the device ..."
inline constexpr int kInstallQuestion = 312;       // "Install the new AP, ... whether to continue?"
inline constexpr int kDataDownloadComplete = 313;  // "Data download is complete."
inline constexpr int kStartInstaller = 314;        // "Start the installer…"
inline constexpr int kSetupStarts = 315;           // "Setup starts up."
inline constexpr int kSetupFailed = 316;           // "Setup failed to start!"
inline constexpr int kCheckUpdates = 317;          // "Check for online updates"
inline constexpr int kConnecting = 318;            // "Internet connection ..."
inline constexpr int kConnectionFailed = 319;      // "Internet connection failed!"

}  // namespace language_entry
