/*
 * Paints skin controls and decorations with QPainter. ToArtControl splits a skin line's tag text
 * into a kind and options. DrawControl clips to the control's rectangle and hands it to a per-kind
 * painter, which picks fill, border and glyph colours from the Style according to the
 * PictureState. DrawDecoration does the same for [ART] items. SliderThumb renders the thumb into
 * an image whose untouched background becomes the style's key colour. Kinds with no branch in
 * DrawControl draw nothing.
 */
#include "tools/zentak-skin/control_art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <set>

#include "tools/zentak-skin/device_art.h"
#include "tools/zentak-skin/glyphs.h"

namespace skin_tool {
namespace {

// Built from origin and size rather than from two corners, so the skin rectangle's Width and
// Height carry over unchanged.
QRect ToQRect(const skin::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The set is built once, on the first call. "caption", "page", "hotspot", "device" and "hidden"
// are accepted here, but DrawControl has no branch for them, so they draw nothing.
const std::set<std::string>& Kinds() {
  static const std::set<std::string> kinds = {
      "button", "dropdown", "icon",  "option",  "check",   "tab",    "swatch", "slider",
      "bar",    "caption",  "edit",  "list",    "page",    "picture", "hotspot", "tile",
      "spin",   "mouse",    "eq",    "device",  "update",  "funcbar", "hidden"};
  return kinds;
}

// With d = 0.5, a 1 px pen on the shrunk rectangle runs through the centres of the outermost
// pixels, so an antialiased border stays one pixel wide.
QRectF Inset(const QRect& r, double d) {
  return QRectF(r).adjusted(d, d, -d, -d);
}

// An invalid colour, such as a default QColor(), means no pen or no brush. Callers pass it to
// leave out the border or the fill.
void RoundedBox(QPainter& p, const QRectF& r, double radius, const QColor& fill,
                const QColor& border) {
  p.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
  p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
  p.drawRoundedRect(r, radius, radius);
}

// A raised push surface: fill, border and a soft highlight along the top edge.
void Surface(QPainter& p, const Style& s, const QRect& rect, PictureState state, bool primary) {
  // The radius is capped at half the height so a short control gets fully round ends: a style
  // radius of 8 on a 12 px button becomes 6.
  const QRectF r = Inset(rect, 0.5);
  const double radius = std::min<double>(s.controlRadius, rect.height() / 2.0);
  QColor fill = s.control, border = s.controlBorder;
  // Primary buttons start from the accent colours. The state switch may replace them: kDown and
  // kDisable always do, kOver does with lighter accent colours, and kNormal keeps them.
  if (primary) {
    fill = s.accentDark;
    border = s.accent;
  }
  switch (state) {
    case PictureState::kOver:
      fill = primary ? s.accentDark.lighter(130) : s.hover;
      border = primary ? s.accentBright : s.AccentAlpha(0.4);
      break;
    case PictureState::kDown:
      fill = s.accent;
      border = s.accentBright;
      break;
    case PictureState::kDisable:
      fill = s.disabled;
      border = s.panelBorder;
      break;
    default:
      break;
  }
  RoundedBox(p, r, radius, fill, border);
  // Over the base box, hover adds a second, faint accent border one pixel inside.
  if (state == PictureState::kOver) {
    // Inner glow in the accent.
    RoundedBox(p, r.adjusted(1, 1, -1, -1), std::max(0.0, radius - 1), QColor(),
               s.AccentAlpha(0.18));
  }
  // The highlight runs one pixel below the top edge, only between the points where the corners
  // start to curve. It is bright accent when pressed and faint white otherwise.
  if (state != PictureState::kDisable) {
    QColor hi = state == PictureState::kDown ? s.accentBright : QColor(255, 255, 255, 22);
    p.setPen(QPen(hi, 1));
    p.drawLine(QPointF(r.left() + radius, r.top() + 1), QPointF(r.right() - radius, r.top() + 1));
  }
}

// kOver and kDown use full text colour and kDisable uses disabled text. kNormal, and kHide if it
// ever got here, use secondary text.
QColor GlyphColour(const Style& s, PictureState state) {
  switch (state) {
    case PictureState::kOver:
    case PictureState::kDown: return s.text;
    case PictureState::kDisable: return s.disabledText;
    default: return s.textSecondary;
  }
}

// A background appears only when hovered or pressed. Icons with the "close" option use accent
// colours for it. The glyph box is 72% of the shorter side, centred: a 24 x 20 icon gets a 14.4 px
// square.
void Icon(QPainter& p, const Style& s, const ArtControl& c, PictureState state) {
  const QRectF r = Inset(c.rect, 0.5);
  const bool close = c.Has("close");
  if (state == PictureState::kOver) RoundedBox(p, r, s.controlRadius, close ? s.accent : s.hover, QColor());
  if (state == PictureState::kDown) RoundedBox(p, r, s.controlRadius, close ? s.accentBright : s.accent, QColor());
  const double side = std::min(c.rect.width(), c.rect.height()) * 0.72;
  const QRectF box(c.rect.center().x() + 0.5 - side / 2, c.rect.center().y() + 0.5 - side / 2, side, side);
  QColor colour = GlyphColour(s, state);
  // An "update" kind draws its own glyph first, so a glyph named in its options is drawn over it.
  if (c.kind == "update") DrawGlyph(p, "update", box, colour);
  // "accent" recolours the glyph only in the normal picture. Hover and press keep the text colour
  // from GlyphColour.
  if (c.Has("accent") && state == PictureState::kNormal) colour = s.accent;
  // Options are tried in order, and drawing stops at the first for which DrawGlyph reports
  // success. Options that are not glyphs are simply passed over when DrawGlyph returns false.
  for (const std::string& glyph : c.options) {
    if (DrawGlyph(p, glyph, box, colour)) break;
  }
}

// A 15 px box sits 4.5 px in from the left edge, vertically centred. "radio" turns it into a
// circle by making the radius half the side. Only the kDown picture shows the mark, as a dot for
// radio or a two-stroke tick otherwise, so the pressed picture doubles as the checked one.
void Check(QPainter& p, const Style& s, const ArtControl& c, PictureState state) {
  const int side = 16;
  const QRectF box(c.rect.left() + 4.5, c.rect.center().y() - side / 2.0 + 1, side - 1, side - 1);
  const bool radio = c.Has("radio");
  const double radius = radio ? side / 2.0 : 4;
  switch (state) {
    case PictureState::kDown:
      RoundedBox(p, box, radius, s.accent, s.accentBright);
      p.setPen(QPen(s.text, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      if (radio) {
        p.setBrush(s.text);
        p.drawEllipse(box.center(), 3, 3);
      } else {
        p.drawLine(QPointF(box.left() + 3.5, box.center().y()), QPointF(box.left() + 6.5, box.bottom() - 4));
        p.drawLine(QPointF(box.left() + 6.5, box.bottom() - 4), QPointF(box.right() - 3, box.top() + 4));
      }
      break;
    case PictureState::kOver: RoundedBox(p, box, radius, s.hover, s.accent); break;
    case PictureState::kDisable: RoundedBox(p, box, radius, s.disabled, s.panelBorder); break;
    default: RoundedBox(p, box, radius, s.field, s.controlBorder); break;
  }
}

// Tabs of a vertical list draw nothing in the normal and disabled pictures. Hover adds a 2 px,
// half-transparent bar on the left edge, and press adds a solid 3 px accent bar.
void Tab(QPainter& p, const Style& s, const QRect& rect, PictureState state, bool side) {
  const QRectF r = Inset(rect, 0.5);
  if (side) {
    // A tab of a vertical list: the accent bar stands on its left edge.
    if (state == PictureState::kOver) {
      RoundedBox(p, r, s.controlRadius, s.hover, QColor());
      p.fillRect(QRectF(rect.left(), rect.top() + 8, 2, rect.height() - 16), s.AccentAlpha(0.5));
    } else if (state == PictureState::kDown) {
      RoundedBox(p, r, s.controlRadius, s.control, s.controlBorder);
      p.fillRect(QRectF(rect.left(), rect.top() + 6, 3, rect.height() - 12), s.accent);
    }
    return;
  }
  QPainterPath top;
  // The rounded rectangle is extended down by one radius and then clipped to the tab. Only the top
  // corners stay rounded, and the bottom edge stays square where the tab meets its page.
  top.addRoundedRect(r.adjusted(0, 0, 0, s.controlRadius), s.controlRadius, s.controlRadius);
  QPainterPath clip;
  clip.addRect(QRectF(rect));
  top = top.intersected(clip);
  p.setPen(Qt::NoPen);
  if (state == PictureState::kOver) {
    p.setBrush(s.hover);
    p.drawPath(top);
    // Hover puts a faint accent underline on the tab, inset 8 px on each side.
    p.fillRect(QRectF(r.left() + 8, rect.bottom() - 1, r.width() - 16, 2), s.AccentAlpha(0.45));
  } else if (state == PictureState::kDown) {
    p.setBrush(s.control);
    p.drawPath(top);
    // Press puts a full-width 3 px accent line at the bottom instead.
    p.fillRect(QRectF(rect.left(), rect.bottom() - 2, rect.width(), 3), s.accent);
  } else {
    // Normal and disabled tabs get only a 1 px separator along the bottom, inset 8 px on each
    // side.
    p.fillRect(QRectF(rect.left() + 8, rect.bottom(), rect.width() - 16, 1), s.panelBorder);
  }
}

// The outer box takes an accent border on hover, and pressing adds a 2 px frame in the text
// colour.
void Swatch(QPainter& p, const Style& s, const ArtControl& c, PictureState state) {
  const QRectF outer = Inset(c.rect, 0.5);
  QColor border = s.controlBorder;
  if (state == PictureState::kOver) border = s.accent;
  if (state == PictureState::kDisable) border = s.panelBorder;
  RoundedBox(p, outer, s.controlRadius, s.field, border);
  if (state == PictureState::kDown) {
    p.setPen(QPen(s.text, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), s.controlRadius, s.controlRadius);
  }
  // The runtime fills the text area with the colour; a dark 2 px frame keeps dark colours visible.
  p.fillRect(QRectF(c.textArea).adjusted(-2, -2, 2, 2), s.field);
  // The picture shows the control colour (disabled colour when disabled) in the text area where
  // the runtime later paints the chosen colour.
  p.fillRect(QRectF(c.textArea), state == PictureState::kDisable ? s.disabled : s.control);
}

// Only the track is drawn; the thumb comes from SliderThumb. A rectangle taller than wide counts
// as vertical. The track is trackWidth thick, inset 2 px at both ends and pill-shaped, and hover
// looks the same as normal.
void Slider(QPainter& p, const Style& s, const QRect& rect, PictureState state) {
  const bool vertical = rect.width() < rect.height();
  QColor colour = s.controlBorder;
  if (state == PictureState::kDown) colour = s.accent;
  if (state == PictureState::kDisable) colour = s.panelBorder;
  const double t = s.trackWidth;
  QRectF track = vertical ? QRectF(rect.center().x() + 0.5 - t / 2, rect.top() + 2, t, rect.height() - 4)
                          : QRectF(rect.left() + 2, rect.center().y() + 0.5 - t / 2, rect.width() - 4, t);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(track, t / 2, t / 2);
}

void Bar(QPainter& p, const Style& s, const QRect& rect, PictureState state) {
  const QRectF r = Inset(rect, 0.5);
  const double radius = std::min(4.0, rect.height() / 2.0);
  switch (state) {
    case PictureState::kDown: {
      // Pressed bars fill with a vertical gradient from bright accent at the top to accent at the
      // bottom.
      QLinearGradient g(r.topLeft(), r.bottomLeft());
      g.setColorAt(0, s.accentBright);
      g.setColorAt(1, s.accent);
      RoundedBox(p, r, radius, QColor(), QColor());
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawRoundedRect(r, radius, radius);
      break;
    }
    // Hover is a solid bright-accent bar with no border.
    case PictureState::kOver: RoundedBox(p, r, radius, s.accentBright, QColor()); break;
    case PictureState::kDisable: RoundedBox(p, r, radius, s.disabled, s.panelBorder); break;
    default: RoundedBox(p, r, radius, s.field, s.controlBorder); break;
  }
}

// Input fields use a fixed 4 px radius rather than the style radius. Hover gets a half-transparent
// accent border.
void Field(QPainter& p, const Style& s, const QRect& rect, PictureState state) {
  const QColor border = state == PictureState::kOver ? s.AccentAlpha(0.5)
                        : state == PictureState::kDisable ? s.panelBorder : s.controlBorder;
  RoundedBox(p, Inset(rect, 0.5), 4, s.field, border);
}

// Tiles use the panel radius. Hover, press and disable change the fill, the border and the glyph
// colour together.
void Tile(QPainter& p, const Style& s, const ArtControl& c, PictureState state) {
  const QRectF r = Inset(c.rect, 0.5);
  QColor fill = s.control, border = s.controlBorder, glyph = s.textSecondary;
  switch (state) {
    case PictureState::kOver: fill = s.hover; border = s.AccentAlpha(0.5); glyph = s.text; break;
    case PictureState::kDown: fill = s.accentDark; border = s.accent; glyph = s.accentBright; break;
    case PictureState::kDisable: fill = s.disabled; border = s.panelBorder; glyph = s.disabledText; break;
    default: break;
  }
  RoundedBox(p, r, s.panelRadius, fill, border);
  // The glyph sits above the text area when the tile has one, else in the middle.
  QRectF area = QRectF(c.rect);
  // When the tile has its own text area starting below its top, the glyph is centred above it. For
  // an 80 x 80 tile with text from y 60, the area is 80 x 60 and the glyph side is 37.2.
  if (c.textArea != c.rect && c.textArea.top() > c.rect.top()) area.setBottom(c.textArea.top());
  const double side = std::min(area.width(), area.height()) * 0.62;
  const QRectF box(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
  for (const std::string& name : c.options)
    if (DrawGlyph(p, name, box, glyph)) break;
}

void Spin(QPainter& p, const Style& s, const QRect& rect, PictureState state) {
  // The field underneath always looks normal; only the arrow column shows the state.
  Field(p, s, rect, PictureState::kNormal);
  // The arrow column is 15 px wide at the right edge, 1 px inside the top and bottom.
  const QRectF arrows(rect.right() - 15, rect.top() + 1, 15, rect.height() - 2);
  QColor fill = state == PictureState::kOver ? s.hover : state == PictureState::kDown ? s.accent : s.control;
  RoundedBox(p, arrows, 3, fill, QColor());
  p.setPen(QPen(GlyphColour(s, state), 1.5));
  const double cx = arrows.center().x(), my = arrows.center().y();
  // Up and down chevrons, each 6 px wide, with their tips 6 px above and below the column's
  // centre.
  p.drawLine(QPointF(cx - 3, my - 3), QPointF(cx, my - 6));
  p.drawLine(QPointF(cx, my - 6), QPointF(cx + 3, my - 3));
  p.drawLine(QPointF(cx - 3, my + 3), QPointF(cx, my + 6));
  p.drawLine(QPointF(cx, my + 6), QPointF(cx + 3, my + 3));
}

}  // namespace

// Matches whole option words only, so "frame:top.bmp" does not match "frame".
bool ArtControl::Has(std::string_view option) const {
  return std::find(options.begin(), options.end(), option) != options.end();
}

// For options {"primary", "frame:top.bmp"}, Option("frame") gives "top.bmp". "frames:x" and a bare
// "frame" do not match. The first match wins, and "frame:" gives an empty value, just like a
// missing key.
std::string ArtControl::Option(std::string_view key) const {
  for (const std::string& o : options)
    if (o.size() > key.size() && o.compare(0, key.size(), key) == 0 && o[key.size()] == ':')
      return o.substr(key.size() + 1);
  return {};
}

bool IsKnownKind(const std::string& kind) { return Kinds().count(kind) > 0; }

// The tag is split on spaces, commas and tabs. Runs of separators leave no empty words, and "ONCE"
// is dropped wherever it stands. "button, primary save" gives kind "button" and options
// {"primary", "save"}, and an empty tag leaves the kind empty.
ArtControl ToArtControl(const skin::ButtonDefinition& line) {
  ArtControl c;
  c.name = line.name;
  c.rect = ToQRect(line.rect);
  c.textArea = ToQRect(line.textArea);
  std::string word;
  auto flush = [&] {
    if (!word.empty() && word != "ONCE") {
      if (c.kind.empty()) c.kind = word;
      else c.options.push_back(word);
    }
    word.clear();
  };
  for (char ch : line.tag) {
    if (ch == ' ' || ch == ',' || ch == '\t') flush();
    else word += ch;
  }
  flush();
  return c;
}

void DrawControl(QPainter& p, const Style& s, const ArtControl& c, PictureState state) {
  // The kHide picture draws nothing for any kind.
  if (state == PictureState::kHide) return;
  // Save and restore keep the pen, brush, clip and render hints from leaking to the next control.
  // The clip keeps glows and glyphs inside the control.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipRect(c.rect);
  const std::string& k = c.kind;
  if (k == "button" || k == "option") {
    Surface(p, s, c.rect, state, c.Has("primary"));
    for (const std::string& glyph : c.options) {
      // A glyph on a text button sits left of the text area.
      if (c.textArea.left() <= c.rect.left()) break;
      // The glyph is at most 60% of the height and 4 px narrower than the gap, centred in the gap.
      // With a 28 px high button and a gap of 30, the side is 16.8 and the glyph starts 6.6 px in.
      const double side = std::min(c.rect.height() * 0.6, double(c.textArea.left() - c.rect.left()) - 4);
      const QRectF box(c.rect.left() + (c.textArea.left() - c.rect.left() - side) / 2,
                       c.rect.center().y() + 0.5 - side / 2, side, side);
      if (DrawGlyph(p, glyph, box, state == PictureState::kDisable ? s.disabledText : s.text)) break;
    }
  } else if (k == "dropdown") {
    Surface(p, s, c.rect, state, false);
    // The chevron is at most 18 px, 6 px from the right edge, and coloured by GlyphColour.
    const double side = std::min(c.rect.height() * 0.6, 18.0);
    const QRectF box(c.rect.right() - side - 6, c.rect.center().y() + 0.5 - side / 2, side, side);
    DrawGlyph(p, "chevron", box, GlyphColour(s, state));
  } else if (k == "icon" || k == "update") {
    Icon(p, s, c, state);
  } else if (k == "check") {
    Check(p, s, c, state);
  } else if (k == "tab" || k == "funcbar") {
    Tab(p, s, c.rect, state, c.Has("side"));
  } else if (k == "swatch") {
    Swatch(p, s, c, state);
  } else if (k == "slider") {
    Slider(p, s, c.rect, state);
  } else if (k == "bar") {
    Bar(p, s, c.rect, state);
  } else if (k == "edit" || k == "list") {
    // Only disabled fields look different; hover and press draw as normal.
    Field(p, s, c.rect, state == PictureState::kDisable ? state : PictureState::kNormal);
  } else if (k == "picture") {
    RoundedBox(p, Inset(c.rect, 0.5), s.panelRadius, s.field, s.panelBorder);
  } else if (k == "tile") {
    Tile(p, s, c, state);
  } else if (k == "spin") {
    Spin(p, s, c.rect, state);
  } else if (k == "mouse") {
    // Highlight 0 lights no mouse button, and the curve shows preset 0.
    DrawMouse(p, s, QRectF(c.rect), 0);
  } else if (k == "eq") {
    DrawEqCurve(p, s, QRectF(c.rect), 0);
  }
  p.restore();
}

// Unlike DrawControl there is no clip, and kinds with no branch here draw nothing.
void DrawDecoration(QPainter& p, const Style& s, const ArtControl& d) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = Inset(d.rect, 0.5);
  if (d.kind == "panel") {
    RoundedBox(p, r, s.panelRadius, s.panel, s.panelBorder);
  } else if (d.kind == "raised") {
    RoundedBox(p, r, s.panelRadius, s.raised, s.raisedBorder);
  } else if (d.kind == "well") {
    RoundedBox(p, r, s.panelRadius, s.field, s.panelBorder);
  } else if (d.kind == "line") {
    p.fillRect(QRectF(d.rect), s.panelBorder);
  } else if (d.kind == "accent") {
    // The accent line fades from transparent at both ends to full accent in the middle.
    QLinearGradient g(d.rect.topLeft(), d.rect.topRight());
    g.setColorAt(0, s.AccentAlpha(0.0));
    g.setColorAt(0.5, s.accent);
    g.setColorAt(1, s.AccentAlpha(0.0));
    p.fillRect(QRectF(d.rect), g);
  } else if (d.kind == "marker") {
    RoundedBox(p, QRectF(d.rect), 1.5, s.accent, QColor());
  } else if (d.kind == "glyph") {
    // As with icons, only the first option that DrawGlyph recognises is drawn.
    for (const std::string& name : d.options)
      if (DrawGlyph(p, name, QRectF(d.rect), d.Has("accent") ? s.accent : s.textSecondary)) break;
  } else if (d.kind == "logo") {
    DrawGlyph(p, "logo", QRectF(d.rect), s.accent);
  }
  p.restore();
}

QImage SliderThumb(const Style& s, bool vertical, bool enabled, int scale) {
  const int side = s.thumbSize;
  // Drawn on the panel colour first so that the anti-aliased rim blends into the page; then the
  // untouched background becomes the key colour, which the runtime leaves out. The runtime takes
  // the key from the middle of one edge, so the ring (pen included) keeps a pixel off every edge:
  // a ring touching the edge would make its own colour the key and show the background.
  QImage img(side * scale, side * scale, QImage::Format_RGB888);
  img.setDevicePixelRatio(scale);
  img.fill(s.panel);
  constexpr double kPen = 2.5;
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 plus half the pen keeps the outside of the stroke one logical pixel off every
    // edge. With thumbSize 16, the circle's box is 11.5 px wide starting at 2.25.
    const double inset = 1.0 + kPen / 2;
    const QRectF circle(inset, inset, side - 2 * inset, side - 2 * inset);
    p.setPen(QPen(enabled ? s.accent : s.controlBorder, kPen));
    p.setBrush(enabled ? s.thumb : s.disabledText);
    p.drawEllipse(circle);
  }
  const QRgb panel = s.panel.rgb(), key = s.key.rgb();
  const int last = img.width() - 1;
  // Every pixel still exactly the panel colour, and the whole outermost ring of device pixels,
  // becomes the key colour. Antialiased rim pixels are blends, so they stay.
  for (int y = 0; y <= last; ++y)
    for (int x = 0; x <= last; ++x)
      if (img.pixel(x, y) == panel || x == 0 || y == 0 || x == last || y == last)
        img.setPixel(x, y, key);
  (void)vertical;
  return img;
}

}  // namespace skin_tool
