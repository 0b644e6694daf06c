/*
 * Gives named controls of the main skin fixed caption looks and swaps whole-control pictures.
 * Style turns a Look (alignment, point size, a colour for each of normal, hover and pressed, and
 * flags) into a CaptionStyle of bold fonts and sets it with its caption text. StyleMainSkin lists
 * the controls one by one with their texts from the language table. ReplacePictures re-images one
 * control from a folder.
 */
#include "ui/main/main_skin_style.h"

#include <string>

#include "device/language_text.h"
#include "skin/caption_look.h"
#include "skin/skin.h"

namespace ui {

namespace ms = skin_names::main;
namespace mt = language_entry;

namespace {

using skin::kRed;
using skin::kSilver;
using skin::kWhite;
// The values stored in CaptionStyle::alignment.
constexpr int kLeft = -1, kCentre = 0, kRight = 1;

// One font colour per button state; isStatic becomes the style's `disable`, and fit becomes
// fitToCaption.
struct Look {
  int alignment;
  int size;
  skin::Colour normal, hover, pressed;
  bool isStatic = false;
  bool multiLine = false;
  bool fit = false;
};

// White in all three states.
Look Plain(int alignment, int size, bool isStatic = false, bool multiLine = false,
           bool fit = false) {
  return {alignment, size, kWhite, kWhite, kWhite, isStatic, multiLine, fit};
}

// Every caption of the main skin is bold.
void Style(skin::TSkin& s, std::string_view name, std::u16string_view caption, const Look& look) {
  skin::CaptionStyle style = skin::CaptionStyle::WithFonts({look.size, skin::kBold, look.normal},
                                                           {look.size, skin::kBold, look.hover},
                                                           {look.size, skin::kBold, look.pressed});
  style.alignment = look.alignment;
  style.disable = look.isStatic;
  style.multiLine = look.multiLine;
  style.fitToCaption = look.fit;
  s.SetCaptionStyle(name, caption, style);
}

std::u16string Text(int entry) { return device::LanguageText(entry); }

}  // namespace

void StyleMainSkin(skin::TSkin& s) {
  Style(s, ms::kOk, Text(mt::kOk), Plain(kCentre, 12));
  Style(s, ms::kApply, Text(mt::kApply), Plain(kCentre, 12));
  Style(s, ms::kCancel, Text(mt::kCancel), Plain(kCentre, 12));
  Style(s, ms::kLanguage, Text(mt::kOwnName), {kCentre, 10, kWhite, kRed, kRed});
  // Tabs 1..5 start with empty captions; the function bar fills them once a device lays it out.
  for (int n = 1; n <= 5; ++n) Style(s, ms::kPage.Name(n), u"", Plain(kCentre, 12));
  Style(s, ms::kProfileSelect, u"", Plain(kCentre, 12));
  Style(s, ms::kProfileSelect1, u"", Plain(kCentre, 12));
  Style(s, ms::kProfileManagement, Text(mt::kProfileManagement), Plain(kCentre, 12, false, true));
  Style(s, ms::kProfileManagement1, Text(mt::kProfileManagement), Plain(kCentre, 12, false, true));
  Style(s, ms::kUpdateTool, u"", Plain(kCentre, 7));
  // White, turning red on hover and silver when pressed; multi-line and sized to its caption.
  Style(s, ms::kDeviceSelectPopup, u"", {kCentre, 10, kWhite, kRed, kSilver, false, true, true});
  Style(s, ms::kResetDefault, Text(mt::kResetDefault), {kCentre, 9, kWhite, kRed, kRed});
  // Right-aligned, static, multi-line and fitted, in the smaller 9-point size.
  Style(s, ms::kResetDefaultString, Text(mt::kResetDefaultString),
        Plain(kRight, 9, true, true, true));
  Style(s, ms::kDeviceCaption1, u"", Plain(kCentre, 10, true, true, true));
  Style(s, ms::kDeviceCaption, u"", Plain(kRight, 12, true, false, true));
  // Red in every state, left-aligned, static, and the largest size here at 14.
  Style(s, ms::kPageCaption, u"", {kLeft, 14, kRed, kRed, kRed, true, false, true});
  Style(s, ms::kSwFwVersion, u"", Plain(kLeft, 10, true, false, true));
  Style(s, ms::kHwVersion, u"", Plain(kLeft, 10, true, false, true));
  Style(s, ms::kSwVersion, u"", Plain(kLeft, 10, true, false, true));
}

void ReplacePictures(skin::TSkin& s, std::string_view control, const std::filesystem::path& folder,
                     const skin_names::PictureSet& p) {
  // The set's string views are copied into strings for the call; the empty fourth name leaves the
  // disabled picture out.
  s.ReplaceButtonImages(control, folder, std::string(p.normal), std::string(p.over),
                        std::string(p.down), "", false);
}

}  // namespace ui
