/*
 * Draws the skin tool's device pictures: a stylised mouse on a 200 x 280 design grid whose buttons
 * are numbered regions, a headset on a 120 x 100 grid, an equaliser curve from the driver's preset
 * gains, and the tray icon. Each of the three pictures scales its grid evenly to fit the given
 * area and centres it, saving and restoring the painter state around the drawing.
 * MouseButtonBounds maps the same button paths through the same transform as DrawMouse, so its
 * rectangles land on the drawn buttons.
 */
#include "tools/zentak-skin/device_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <array>
#include <cmath>

#include "audio_driver/equaliser_presets.h"
#include "tools/zentak-skin/glyphs.h"

namespace skin_tool {
namespace {

// The mouse is designed on a 200 x 280 grid, front at the top.
constexpr QSizeF kMouseGrid(200, 280);

QTransform MouseTransform(const QRectF& area) {
  // The smaller ratio keeps the mouse's proportions. An area of 100 x 280 gives scale 0.5, so the
  // mouse is drawn 100 x 140 and shifted 70 px down to centre it.
  const double scale = std::min(area.width() / kMouseGrid.width(), area.height() / kMouseGrid.height());
  QTransform t;
  t.translate(area.center().x() - kMouseGrid.width() * scale / 2,
              area.center().y() - kMouseGrid.height() * scale / 2);
  t.scale(scale, scale);
  return t;
}

// The front is an arch from (42,66) to (158,66). The sides widen slightly to x 34 and 166 at y
// 196, and the tail curve reaches y 256 at its lowest point.
QPainterPath Shell() {
  QPainterPath s;
  s.moveTo(42, 66);
  s.cubicTo(42, 12, 158, 12, 158, 66);
  s.lineTo(166, 196);
  s.cubicTo(170, 276, 30, 276, 34, 196);
  s.closeSubpath();
  return s;
}

QPainterPath Rounded(double x, double y, double w, double h, double r) {
  QPainterPath p;
  p.addRoundedRect(QRectF(x, y, w, h), r, r);
  return p;
}

// Button j's region in grid coordinates.
QPainterPath ButtonPath(int j) {
  switch (j) {
    // The two main buttons are cut from the shell, so their outer edges follow its outline.
    case 1: return Shell().intersected(Rounded(30, 8, 67, 108, 4));
    case 2: return Shell().intersected(Rounded(103, 8, 67, 108, 4));
    case 3: return Rounded(93, 34, 14, 36, 7);
    case 4: return Rounded(36, 124, 11, 28, 5);
    case 5: return Rounded(36, 158, 11, 28, 5);
    case 6: return Rounded(94, 78, 12, 10, 3);
    case 7: return Rounded(94, 91, 12, 10, 3);
    case 8: {
      QPainterPath c;
      c.addEllipse(QPointF(100, 116), 6, 6);
      return c;
    }
    case 9: return Rounded(85, 40, 5, 24, 2.5);
    case 10: return Rounded(110, 40, 5, 24, 2.5);
    default: {
      // 11 to 16: the thumb grid on the left flank, two columns, three rows.
      const int k = j - 11;
      // For j = 14, k is 3, which is column 1 and row 1, giving a key at x 18, y 142.
      return Rounded(6 + (k % 2) * 12, 112 + (k / 2) * 30, 10, 26, 4);
    }
  }
}

}  // namespace

QRectF MouseButtonBounds(const QRectF& area, int button) {
  // For buttons 1 and 2 this is the bounding box of the clipped region, mapped into the area's
  // coordinates.
  return MouseTransform(area).mapRect(ButtonPath(button).boundingRect());
}

void DrawMouse(QPainter& p, const Style& style, const QRectF& area, int highlight) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // With combine set, the mouse transform is applied on top of the caller's transform instead of
  // replacing it.
  p.setTransform(MouseTransform(area), true);
  const QPainterPath shell = Shell();
  QLinearGradient body(0, 20, 0, 270);
  body.setColorAt(0, style.raised.lighter(118));
  body.setColorAt(1, style.panel);
  p.setPen(QPen(style.AccentAlpha(0.75), 1.6));
  p.setBrush(body);
  p.drawPath(shell);
  // Side grid backing plate.
  p.setPen(QPen(style.controlBorder, 1.2));
  p.setBrush(style.field);
  p.drawRoundedRect(QRectF(3, 108, 28, 94), 6, 6);
  // Parting line between the two main buttons and the palm.
  p.setPen(QPen(style.field, 2));
  p.drawLine(QPointF(100, 18), QPointF(100, 34));
  QPainterPath palm;
  palm.moveTo(38, 118);
  palm.cubicTo(70, 130, 130, 130, 162, 118);
  p.drawPath(palm);
  // Only the button whose number equals highlight is lit; 0 lights none.
  for (int j = 1; j <= kMouseButtonCount; ++j) {
    const bool lit = j == highlight;
    const QPainterPath path = ButtonPath(j);
    if (lit) {
      p.setPen(QPen(style.accentBright, 2));
      p.setBrush(style.accent);
    } else if (j <= 2) {
      p.setPen(QPen(style.controlBorder, 1));
      p.setBrush(Qt::NoBrush);
    } else {
      p.setPen(QPen(style.controlBorder, 1));
      p.setBrush(j == 3 ? style.field : style.control);
    }
    p.drawPath(path);
  }
  // Wheel ribs.
  p.setPen(QPen(highlight == 3 ? style.text : style.controlBorder, 1));
  for (int i = 0; i < 5; ++i) p.drawLine(QPointF(96, 40 + i * 6), QPointF(104, 40 + i * 6));
  // Logo on the palm and an accent light strip along the tail.
  p.setPen(Qt::NoPen);
  DrawGlyph(p, "logo", QRectF(86, 196, 28, 28), style.AccentAlpha(0.9));
  p.setPen(QPen(style.AccentAlpha(0.55), 3, Qt::SolidLine, Qt::RoundCap));
  // Arc angles are in sixteenths of a degree. The strip runs from 215 to 325 degrees, along the
  // bottom of the ellipse under the logo.
  p.drawArc(QRectF(62, 192, 76, 52), 215 * 16, 110 * 16);
  p.restore();
}

void DrawHeadset(QPainter& p, const Style& style, const QRectF& area) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The same fit-and-centre as the mouse, on a 120 x 100 grid.
  const double s = std::min(area.width() / 120.0, area.height() / 100.0);
  p.translate(area.center().x() - 60 * s, area.center().y() - 50 * s);
  p.scale(s, s);
  // Headband.
  p.setPen(QPen(style.controlBorder, 9, Qt::SolidLine, Qt::RoundCap));
  // A thick band over the top from 20 to 160 degrees, with a thinner accent line inset to 25 to
  // 155 degrees.
  p.drawArc(QRectF(22, 8, 76, 76), 20 * 16, 140 * 16);
  p.setPen(QPen(style.AccentAlpha(0.8), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(QRectF(22, 8, 76, 76), 25 * 16, 130 * 16);
  // Ear cups.
  for (double x : {14.0, 82.0}) {
    p.setPen(QPen(style.AccentAlpha(0.8), 1.6));
    QLinearGradient g(0, 40, 0, 92);
    g.setColorAt(0, style.raised.lighter(125));
    g.setColorAt(1, style.panel);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(x, 42, 24, 48), 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(style.accent);
    // A 6 px accent strip centred in each 24 px cup.
    p.drawRoundedRect(QRectF(x + 9, 54, 6, 24), 3, 3);
  }
  // Microphone boom.
  p.setPen(QPen(style.controlBorder, 3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath boom;
  boom.moveTo(22, 84);
  boom.cubicTo(24, 98, 40, 98, 50, 94);
  p.drawPath(boom);
  p.setPen(Qt::NoPen);
  p.setBrush(style.accentBright);
  p.drawEllipse(QPointF(52, 93.5), 3.5, 3.5);
  p.restore();
}

void DrawEqCurve(QPainter& p, const Style& style, const QRectF& area, int preset) {
  // The driver's own gains of the preset, one point per band.
  constexpr int kBands = audio_driver::kEqualiserBands;
  // The preset number indexes the driver's table of preset gains directly.
  const audio_driver::EqualiserGains& gains = audio_driver::kPresetGains[std::size_t(preset)];
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(style.field);
  p.drawRoundedRect(area, style.panelRadius, style.panelRadius);
  // The plot leaves a margin of 16 px at the sides and 14 px at the top and bottom.
  const QRectF plot = area.adjusted(16, 14, -16, -14);
  p.setPen(QPen(style.panelBorder, 1));
  for (int i = 0; i < kBands; ++i) {
    const double x = plot.left() + plot.width() * (i + 0.5) / kBands;
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
  for (int i = 0; i <= 4; ++i) {
    const double y = plot.top() + plot.height() * i / 4;
    // Five lines at quarter heights. The middle one, drawn stronger, is zero gain.
    p.setPen(QPen(i == 2 ? style.controlBorder : style.panelBorder, 1));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
  // Each band point sits at the centre of its equal-width column. A gain of kPresetRange reaches
  // the top of the plot, and half of it sits a quarter of the plot height above the middle.
  auto point = [&](int i) {
    return QPointF(plot.left() + plot.width() * (i + 0.5) / kBands,
                   plot.center().y() - gains[std::size_t(i)] / audio_driver::kPresetRange * plot.height() / 2);
  };
  QPainterPath curve;
  // The curve runs flat from the plot's left edge to the first band, and later flat from the last
  // band to the right edge.
  curve.moveTo(QPointF(plot.left(), point(0).y()));
  curve.lineTo(point(0));
  for (int i = 1; i < kBands; ++i) {
    const QPointF a = point(i - 1), b = point(i);
    const double mid = (a.x() + b.x()) / 2;
    // Both control points share the midpoint's x and take their own end's height. The curve
    // therefore leaves each band point level and stays between the two gains, never overshooting.
    curve.cubicTo(QPointF(mid, a.y()), QPointF(mid, b.y()), b);
  }
  curve.lineTo(QPointF(plot.right(), point(kBands - 1).y()));
  // The fill closes the curve down to the plot's bottom and fades from translucent accent to
  // transparent.
  QPainterPath under = curve;
  under.lineTo(plot.bottomRight());
  under.lineTo(plot.bottomLeft());
  under.closeSubpath();
  QLinearGradient g(0, plot.top(), 0, plot.bottom());
  g.setColorAt(0, style.AccentAlpha(0.45));
  g.setColorAt(1, style.AccentAlpha(0.0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(under);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(style.accentBright, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(curve);
  p.setPen(Qt::NoPen);
  p.setBrush(style.thumb);
  for (int i = 0; i < kBands; ++i) p.drawEllipse(point(i), 3, 3);
  p.restore();
}

QImage TrayIcon(const Style& style, int side, bool plugged) {
  QImage icon(side, side, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  // The background is a rounded square with corners 20% of the side, the area outside it left
  // transparent, and the logo fills the inner 76%.
  const double r = side * 0.2;
  p.setPen(Qt::NoPen);
  p.setBrush(style.background);
  p.drawRoundedRect(QRectF(0, 0, side, side), r, r);
  const QRectF inner(side * 0.12, side * 0.12, side * 0.76, side * 0.76);
  DrawGlyph(p, "logo", inner, plugged ? style.accent : style.disabledText);
  if (!plugged) {
    // Unplugged, the logo turns grey and gets a diagonal stroke from bottom left to top right, at
    // least 1.5 px wide: side 32 gives 2.67 px.
    p.setPen(QPen(style.textSecondary, std::max(1.5, side / 12.0), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(side * 0.18, side * 0.82), QPointF(side * 0.82, side * 0.18));
  }
  return icon;
}

}  // namespace skin_tool
