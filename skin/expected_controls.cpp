/*
 * Builds, on first use, a table from skin file name to the controls and picture files that skin
 * file must provide, and answers lookups from it. Entry collects names through chainable Add,
 * Pictures and Picture overloads, expanding NameFamily and NameGrid ranges into single names;
 * BuildTable fills one entry per file, Table keeps the result in a function-local static, and the
 * public functions copy vectors out of it. An unknown file name gives empty vectors.
 * SharedPictures does not use the table at all.
 */
#include "skin/expected_controls.h"

#include <algorithm>
#include <map>

#include "skin/control_names.h"
#include "skin/skin_file.h"

namespace skin {
namespace {

namespace n = skin_names;

// A skin file's expectations, filled from the named constants.
struct Entry {
  // Names in the order they were added; nothing removes repeats, so a name added twice is listed
  // twice.
  std::vector<std::string> controls;
  // Paths relative to the skin folder; the "image/" prefix is part of the string where needed.
  std::vector<std::string> pictures;

  // Each overload returns *this, so calls chain as in e.Add({...}).Add(family).
  Entry& Add(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) controls.emplace_back(name);
    return *this;
  }
  // Adds last - first + 1 names; nothing when first is above last.
  Entry& Add(const n::NameFamily& family) {
    for (int i = family.first; i <= family.last; ++i) controls.push_back(family.Name(i));
    return *this;
  }
  // Walks rows, then columns, and returns early once count names are added. count 0 never stops
  // the loop, since the guard needs count above 0.
  Entry& Add(const n::NameGrid& grid) {
    int added = 0;
    for (int row = grid.firstRow; row <= grid.lastRow; ++row) {
      for (int column = grid.firstColumn; column <= grid.lastColumn; ++column) {
        // Checked before the push, so count 29 adds exactly 29 names; checking after would add a
        // 30th.
        if (grid.count > 0 && added == grid.count) return *this;
        controls.push_back(grid.Name(row, column));
        ++added;
      }
    }
    return *this;
  }
  // Takes arrays of C strings such as kDeviceIcons and kEqPresets, whose size N comes from the
  // declaration; a braced list of string_view cannot take such an array.
  template <std::size_t N>
  Entry& Add(const char* const (&names)[N]) {
    for (const char* name : names) controls.emplace_back(name);
    return *this;
  }
  // Adds normal, over and down in that order, three pictures per set.
  Entry& Pictures(const n::PictureSet& set) {
    pictures.emplace_back(set.normal);
    pictures.emplace_back(set.over);
    pictures.emplace_back(set.down);
    return *this;
  }
  // Adds the name exactly as given; callers add the "image/" prefix themselves.
  Entry& Picture(std::string_view file) {
    pictures.emplace_back(file);
    return *this;
  }
};

// Joined straight onto a file name: "image/" + "headset_image.jpg" gives
// "image/headset_image.jpg".
const std::string kImage = "image/";

// The common elements of a pop-up skin: title, OK, cancel and the corner close element.
Entry Popup() {
  // A new Entry each call, so every pop-up gets its own copy to extend.
  Entry e;
  // Starts the list with title, OK, cancel and close, ahead of anything the caller adds.
  e.Add({n::popup::kTitle, n::popup::kOk, n::popup::kCancel, n::popup::kExit});
  return e;
}

// Eight colour controls plus UserDef1 to UserDef9, 17 names; the channel captions are not
// included, and callers that need them add them.
Entry ColourControls() {
  Entry e;
  namespace c = n::colour;
  e.Add({c::kRed, c::kGreen, c::kBlue, c::kRedEdit, c::kGreenEdit, c::kBlueEdit, c::kColorSelect,
         c::kColorSelectBar})
      .Add(c::kUserDef);
  return e;
}

// The colour controls plus the pop-up buttons without kTitle, the captions and the 29
// standard-colour cells, in that order.
Entry ColourChoice() {
  namespace c = n::color_choice;
  Entry e = ColourControls();
  e.Add({n::popup::kOk, n::popup::kCancel, n::popup::kExit, c::kCaptionColorControl,
         c::kStandardColor, c::kCustomColor, n::colour::kRedCaption, n::colour::kGreenCaption,
         n::colour::kBlueCaption, c::kCurrentColor, c::kRgbEdit, c::kAppendToUser})
      .Add(c::kStandard);
  return e;
}

// t[key] default-constructs an empty Entry the first time a key is used, so Add can be called on
// it at once; "= Popup()" and "= ColourControls()" replace what the entry held.
std::map<std::string, Entry, std::less<>> BuildTable() {
  std::map<std::string, Entry, std::less<>> t;

  {
    namespace m = n::main;
    // The reference stays valid while later keys are inserted, since std::map does not move
    // existing elements.
    Entry& e = t[m::kFile];
    e.Add({m::kMin, m::kExit, m::kOk, m::kApply, m::kCancel, m::kHelp, m::kWeb1, m::kPagePos,
           m::kLanguage, m::kPrevDevicePage, m::kNextDevicePage, m::kFuncPageArea})
        .Add(m::kPage)
        .Add(m::kMacroGroup)
        .Add({m::kProfileSelect, m::kProfileSelect1, m::kProfileManagement,
              m::kProfileManagement1, m::kUpdateTool, m::kDeviceSelectPopup, m::kResetDefault,
              m::kResetDefaultString, m::kDeviceCaption1, m::kDeviceCaption, m::kPageCaption,
              m::kSwFwVersion, m::kHwVersion, m::kSwVersion, m::kDeviceImage, m::kUpdateFwBrowse,
              m::kUpdateFwLocalFileName, m::kUpdateFwProgressBar, m::kUpdatePathStr,
              m::kUpdateFwStateCaption});
    e.Pictures(m::kFuncPageWithGroup)
        .Pictures(m::kFuncPageNoGroup)
        .Pictures(m::kFuncPage6)
        .Pictures(m::kUpdateToolIdle)
        .Pictures(m::kUpdateToolOffered)
        .Picture(kImage + n::device_image::kMouse)
        .Picture(kImage + n::device_image::kHeadset);
  }
  {
    namespace s = n::sync_page;
    namespace l = n::light;
    Entry& e = t[s::kFile];
    // Assigning first and adding afterwards puts the colour controls at the front of the list.
    e = ColourControls();
    e.Add(s::kDeviceIcons)
        .Add({l::kEffectCaption, l::kEffectSelect, l::kSpeedCaption, l::kSpeedSlowCaption,
              l::kSpeedFastCaption, l::kSpeedTrackBar, l::kBrightCaption, s::kBrightOffCaption,
              s::kBrightBrightCaption, l::kBrightTrackBar, l::kLedSetupCaption,
              l::kLedRgbModeCaption, l::kLedSingleModeCaption, l::kLedRgbMode, l::kLedSingleMode,
              n::colour::kRedCaption, n::colour::kGreenCaption, n::colour::kBlueCaption});
  }
  {
    Entry& e = t[n::message::kFile];
    e.Add({n::popup::kTitle, n::message::kCaptionMessage, n::message::kCaptionMessage1,
           n::popup::kOk, n::popup::kCancel});
  }
  {
    namespace m = n::macro;
    // Assigning before the Add keeps the pop-up basics in front of the shortcut controls.
    t[m::kShortcutFile] = Popup();
    t[m::kShortcutFile].Add({m::kCtrl, m::kShift, m::kAlt, m::kWin, m::kCaptionCtrl,
                             m::kCaptionShift, m::kCaptionAlt, m::kCaptionWin, m::kNone,
                             m::kSingleKey});
    // Each of the two repeat files gets its own Popup() copy with the same three names added.
    for (const char* file : {m::kFireButtonFile, m::kFireClickFile}) {
      t[file] = Popup();
      t[file].Add({m::kBtn, m::kSpeed, m::kTimes});
    }
    Entry& manager = t[m::kManagerFile];
    manager = Popup();
    manager
        .Add({m::kNew, m::kDelete, m::kExportMacro, m::kImportMacro, m::kStartRecord,
              m::kDelayOnOff, m::kDelayOn, m::kDelayOff, m::kDelayOnFixed, m::kRecordAfter,
              m::kRecordBefore, m::kLoopTimes, m::kLoopTimesUntilPress, m::kLoopTimesUntilRelease,
              m::kMacroSelectUnderscore, m::kMacroSelect, m::kInsertDelay, m::kItemDelete,
              m::kItemDeleteAll, m::kItemUp, m::kItemDown, m::kItemInsert, m::kEditMacroName,
              m::kListMacroName, m::kListKeySequence, m::kListColumnNo, m::kListColumnDevice,
              m::kListColumnAction, m::kListColumnKey, m::kEditTimes, m::kEditFixedDelay,
              m::kPageInsertOption})
        .Add({m::kCaptionMacroSelect, m::kCaptionMacroName, m::kCaptionEditTimes,
              m::kCaptionLoopUntilPress, m::kCaptionLoopUntilRelease, m::kCaptionDelayTime,
              m::kCaptionEditDelay, m::kCaptionDelayOn, m::kCaptionDelayOff,
              m::kCaptionDelayFixed, m::kCaptionRecordMode, m::kCaptionRecordBefore,
              m::kCaptionRecordAfter, m::kCaptionKeySeqNo, m::kCaptionKeySeqDevice,
              m::kCaptionKeySeqAction, m::kCaptionKeySeqKey, m::kCaptionInsertOption});
    // Both frames are added without kImage.
    manager.Picture(m::kRepeatEditFrame).Picture(m::kDelayEditFrame);
    Entry& insert = t[m::kInsertFile];
    // The insert entry is not built from Popup(), so it has no title or close element.
    insert.Add({n::popup::kOk, n::popup::kCancel, m::kInsertModeSelect, m::kStartRecord,
                m::kDelayOnOff, m::kDelayOn, m::kDelayOff, m::kDelayOnFixed, m::kEditFixedDelay,
                m::kCaptionDelayOn, m::kCaptionDelayOff, m::kCaptionDelayFixed});
    Entry& insertDelay = t[m::kInsertDelayFile];
    insertDelay.Add({n::popup::kOk, n::popup::kCancel, m::kInsertModeSelect, m::kEditFixedDelay,
                     m::kCaptionDelayFixed});
    t[m::kSelectFile] = Popup();
    t[m::kSelectFile].Add({m::kMacroSelect, m::kRepeatTimes, m::kRepeatAlways, m::kRepeatBreak,
                           m::kCaptionMacroSelect, m::kCaptionRepeatTimes,
                           m::kCaptionRepeatAlways, m::kCaptionRepeatBreak});
    t[m::kSmartKeyFile] = Popup();
    t[m::kSmartKeyFile].Add({m::kSmartKey, m::kSmartKeyString1, m::kSmartKeyString2});
  }
  {
    namespace c = n::color_choice;
    t[c::kFile] = ColourChoice();
    // The extended file starts from a fresh ColourChoice() and then gets six effect controls, so
    // the two entries share no storage.
    t[c::kExFile] = ColourChoice();
    t[c::kExFile].Add({n::light::kSpeedTrackBar, n::light::kBrightTrackBar, c::kDirectionRight,
                       c::kDirectionLeft, c::kPlayTimeUpDownBox, c::kPlayTimeEdit});
  }
  {
    namespace p = n::profile_manager;
    Entry& e = t[p::kFile];
    e = Popup();
    e.Add({p::kCaptionProfileList, p::kCaptionProfileItem, p::kCaptionProfileName,
           p::kCaptionHintProfileName, p::kCaptionProfilePath, p::kProfileApply})
        .Add(p::kProfile)
        .Add(p::kProfileLabel)
        .Add({p::kProfileName, p::kExecutablePath, p::kBrowser1, p::kImport, p::kExport});
  }
  {
    namespace u = n::update;
    // The update entries start empty and begin with kTitle but no OK, cancel or close.
    t[u::kHintFile].Add({n::popup::kTitle, u::kUpdate, u::kDownload, u::kCancel}).Add(u::kDeviceSel);
    t[u::kExeFile].Add({n::popup::kTitle, u::kCaptionPath, u::kLocalFileName, u::kBorwse,
                        u::kClose, u::kProgressBar, u::kCaptionState, u::kCaptionDownloadFileName,
                        u::kCaptionHint});
  }
  {
    namespace m = n::mouse;
    namespace l = n::light;
    Entry& button = t[m::kButtonFile];
    button.Add(m::kBtn)
        .Add(m::kExtBtn)
        .Add({m::kMouseImageExtArea, m::kMacroManager, m::kResetDefault, m::kResetDefaultString,
              m::kSmartKeyCaption, m::kSmartKey});
    // j runs from 0 to 16 inclusive, giving 17 pictures, "image/vyk_MouseImage0.jpg" through
    // "image/vyk_MouseImage16.jpg".
    for (int j = 0; j <= m::kMouseButtons; ++j) {
      button.Picture(kImage + m::kMouseImageStem + std::to_string(j) + m::kMouseImageExtension);
    }
    t[m::kSensitivityFile].Add({m::kPagePosi, m::kTabDpi, m::kTabReportRate, m::kTabDoubleClick,
                                m::kTabPointSpeed, m::kTabScrollSpeed});
    // The family order fixes the list order: all modes, then captions, enables, colours, bars and
    // the 54 check cells last.
    t[m::kDpiFile]
        .Add(m::kDpiMode)
        .Add(m::kDpiCaption)
        .Add(m::kDpiEnable)
        .Add(m::kDpiColor)
        .Add(m::kDpiLevelTrackBar)
        .Add(m::kDpiLevelCheck);
    t[m::kPollingRateFile].Add({m::k125Hz, m::k250Hz, m::k500Hz, m::k1000Hz});
    t[m::kDoubleClickFile].Add({m::kDoubleClickTrackBar, m::kLowCaption, m::kHighCaption});
    t[m::kPointerSpeedFile].Add({m::kPointSpeedTrackBar, m::kLowCaption, m::kHighCaption,
                                 m::kEnhancePointPrecision, m::kEnhancePointPrecisionCaption});
    t[m::kScrollSpeedFile].Add({m::kScrollSpeedTrackBar, m::kScrollLineCaption, m::kScroll1Page,
                                m::kScroll1PageCaption, m::kLowCaption, m::kHighCaption});
    // The lighting list begins with ColourControls(), like the sync page.
    Entry& lighting = t[m::kLightingFile];
    lighting = ColourControls();
    lighting
        .Add({m::kLightEffectOff, m::kLightEffectLighted, m::kLightEffectBreath,
              m::kLightEffectBlink, m::kLightEffectPulse, l::kEffectSelect, l::kEffectCaption,
              l::kSpeedTrackBar, l::kSpeedFastCaption, l::kSpeedSlowCaption, l::kSpeedCaption,
              l::kBrightTrackBar, m::kLightOffCaption, l::kBrightCaption, l::kLightCaption,
              l::kLedSetupCaption, l::kLedSingleMode, l::kLedRgbMode, l::kLedLogoColor,
              m::kLedScrollColor, m::kResetSingleLedSetup, m::kResetSingleLedSetupCaption});
  }
  {
    namespace h = n::headset;
    namespace l = n::light;
    t[h::kAudioFile].Add({h::kMasterVolumeTrackBar, h::kLeftVolumeTrackBar,
                          h::kRightVolumeTrackBar, h::kMicVolumeTrackBar, h::kHeadsetMute,
                          h::kMicMute, h::kHeadsetVolumeCaption, h::kMasterVolumeCaption,
                          h::kLeftVolumeCaption, h::kRightVolumeCaption, h::kMicVolumeCaption,
                          h::kHeadsetMuteCaption, h::kMicMuteCaption});
    Entry& eq = t[h::kEqFile];
    eq.Add(h::kEqPresets).Add({h::kEqSurroundEnabled, h::kEqImage});
    // Adds the five curve pictures in kEqPictures with the "image/" prefix.
    for (const char* picture : h::kEqPictures) eq.Picture(kImage + picture);
    t[h::kVirtual7ch1File]
        .Add({h::kVirtual7ch1Enabled})
        .Add(h::kChannelTrackBars)
        .Add(h::kChannelAreas);
    t[h::kLightingFile].Add({h::kLightEffectSel, h::kLightEffectLightedCaption,
                             h::kLightEffectBreathCaption, h::kLightEffectBlinkCaption,
                             l::kSpeedTrackBar, l::kSpeedFastCaption, l::kSpeedSlowCaption,
                             l::kBrightTrackBar, h::kLightDimCaption, l::kBrightCaption,
                             l::kLedSingleMode, l::kLedRgbMode, l::kLedLogoColor,
                             l::kEffectCaption, l::kSpeedCaption, l::kLightCaption,
                             l::kLedSetupCaption});
  }
  return t;
}

// Built on the first call and reused afterwards; C++ runs a function-local static's initialisation
// once, even with calls from several threads.
const std::map<std::string, Entry, std::less<>>& Table() {
  static const auto table = BuildTable();
  return table;
}

}  // namespace

// Keys in map order, which is sorted by std::string comparison rather than the order BuildTable
// added them.
const std::vector<std::string>& SkinFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    for (const auto& [file, entry] : Table()) out.push_back(file);
    return out;
  }();
  return files;
}

// std::less<> lets find take the string_view directly without building a std::string. The vector
// is returned as a copy.
std::vector<std::string> ExpectedControls(std::string_view skinFileName) {
  auto it = Table().find(skinFileName);
  return it == Table().end() ? std::vector<std::string>{} : it->second.controls;
}

// Same lookup as ExpectedControls, returning the picture list, or an empty vector for a file not
// in the table.
std::vector<std::string> ExpectedPictures(std::string_view skinFileName) {
  auto it = Table().find(skinFileName);
  return it == Table().end() ? std::vector<std::string>{} : it->second.pictures;
}

// Copies kArrowFiles into a new vector; the result is the same whatever skin file is in question.
std::vector<std::string> SharedPictures() {
  return {kArrowFiles.begin(), kArrowFiles.end()};
}

}  // namespace skin
