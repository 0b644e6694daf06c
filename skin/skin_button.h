#pragma once
// One control of a skin: its geometry from the skin file, the role the owner gave it (kind), its
// state and the fields of the value-holding kinds.
#include <array>
#include <optional>
#include <string>

#include "skin/bitmap.h"
#include "skin/skin_picture.h"
#include "skin/text_renderer.h"

namespace skin {

enum class ButtonKind { kPushButton = 0, kToggle = 1, kSwatch = 2, kSpin = 4, kSlider = 5, kPercentBar = 6 };

// The state of one interactive area.
struct SkinPart {
  Rect rect;
  bool pressed = false;  // the button went down inside and the pointer is inside
  bool hover = false;    // the pointer is inside and the window is active
  bool held = false;     // the button went down inside and is still down, wherever the pointer is
  bool clicked = false;  // a press and release inside happened and is not yet dispatched
};

// Which part of a control holds the mouse.
enum class PartId { kNone, kMain, kSpinValue, kSpinUp, kSpinDown, kThumb, kTrack };

struct FontRecord {
  int size = 8;  // points
  std::uint8_t style = 0;
  Colour colour = 0;
};

// Indexes of the four font records.
enum FontState { kFontNormal, kFontHover, kFontPressed, kFontDisabled };

struct TSkinButton {
  std::u16string caption;
  ButtonKind kind = ButtonKind::kPushButton;
  bool enabled = true;
  bool visible = true;
  bool checked = false;  // toggles; forces the pressed look of any control
  PartId capturedPart = PartId::kNone;
  std::u16string hintText;
  bool hintEnabled = false;
  bool hintUsesCaption = false;
  int toggleGroup = -1;  // -1: an independent toggle
  std::string name;
  std::string tag;  // the line's text between name and numbers; the program does not read it
  Colour backgroundColour = 0;  // centre pixel of "Normal"
  Colour contrastColour = 0;    // its complement
  int alignment = 0;            // < 0 left, 0 centre, > 0 right
  bool multiLine = false;
  // The caption as last drawn did not fit its text area: a single line ended in "...", or
  // wrapped lines ran past the area's bottom or a word past its side.
  bool captionCut = false;
  std::array<FontRecord, 4> fonts;
  SkinPart main;
  bool needsRedraw = false;

  Colour swatchColour = 0;  // kNoColour: none
  bool swatchWhitening = false;
  bool swatchRainbow = false;

  int spinMinimum = -1, spinMaximum = -1, spinValue = -1;
  bool spinShowsValue = true;
  std::array<SkinPart, 3> spinParts;  // value area, up arrow, down arrow

  int sliderMinimum = -1, sliderMaximum = -1, sliderPosition = -1;
  bool sliderReverse = false;
  bool sliderVertical = false;
  bool sliderHasThumb = true;
  int sliderThumbPicture = 0;  // 0 up, 1 down, 2 left, 3 right
  Point sliderEndPoint;        // the current value's end of the filled range
  SkinPart sliderThumb, sliderTrack;
  Rect sliderMarker;  // (x1, y1, x2, y2) relative to the thumb; empty: none

  int percentMinimum = 0, percentMaximum = 100;
  int percentThreshold = 0;
  int percentValue = -1;
  bool percentShowsText = false;
  bool percentReverse = false;

  // Normal, hover and pressed, drawn from their top-left corner; all three or none.
  std::optional<std::array<SkinPicture, 3>> overlays;
  Rect overlayRect;
  Rect companionRect;
  std::string companionName;
  bool companionClickable = false;

  Rect textArea;
  Point slant;
  Rect skinRect;  // the rectangle from the skin file
  bool fitToCaption = false;
  bool drawWhenHidden = false;
  bool oneShot = false;
  bool notBlocked = true;  // false while a one-shot control's click handler runs

  bool EffectivelyEnabled() const { return enabled && !(oneShot && !notBlocked); }
  // Pressed, hovered, held or clicked while visible and enabled.
  bool IsActive() const {
    return visible && EffectivelyEnabled() &&
           (main.pressed || main.hover || main.held || main.clicked);
  }
};

}  // namespace skin
