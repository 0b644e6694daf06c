#pragma once
// How each kind of control looks in each state picture. A control's kind is the first word of
// the tag text of its skin line ("Apply, button 20,300,80,28"); further words are options
// (a glyph name, "primary", "frame:NAME.bmp"). The skin runtime ignores that text.
#include <QPainter>
#include <QRect>
#include <string>
#include <vector>

#include "skin/button_line.h"
#include "tools/zentak-skin/style.h"

namespace skin_tool {

// The state pictures of a skin, in the order of its "SCREEN" keys.
enum class PictureState { kNormal, kOver, kDown, kDisable, kHide };

struct ArtControl {
  std::string name;
  QRect rect;
  QRect textArea;
  std::string kind;
  std::vector<std::string> options;

  bool Has(std::string_view option) const;
  // The value of an option written "key:value", or empty.
  std::string Option(std::string_view key) const;
};

// Kind and options from a parsed skin line; an empty kind when the tag names none.
ArtControl ToArtControl(const skin::ButtonDefinition& line);
bool IsKnownKind(const std::string& kind);

// Draws a control as `state` shows it. Kinds that the program paints itself (captions, page
// places, picture areas) draw nothing.
void DrawControl(QPainter& p, const Style& style, const ArtControl& c, PictureState state);

// Decorations of the [ART] section: panels, separators, the product mark.
void DrawDecoration(QPainter& p, const Style& style, const ArtControl& d);

// The track and thumb pictures of sliders.
QImage SliderThumb(const Style& style, bool vertical, bool enabled, int scale = 1);

}  // namespace skin_tool
