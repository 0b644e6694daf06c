/*
 * Draws named pictograms with a QPainter. DrawGlyph saves the painter, lets Begin map a 24-unit
 * square centred in the box onto it, then picks the shape through a chain of name comparisons, and
 * restores the painter so the caller's transform, pen and brush come back unchanged. Strokes use
 * the 2-unit round-capped pen that Begin sets in `colour`. Filled shapes go through a local lambda
 * that draws one path with no pen and a `colour` brush. Arrow adds two barbs at the tip of a line,
 * and an unrecognised name draws nothing and returns false.
 */
#include "tools/zentak-skin/glyphs.h"

#include <QPainterPath>
#include <cmath>
#include <utility>

namespace skin_tool {
namespace {

// Glyphs are designed on a 24 x 24 grid and scaled into the box.
void Begin(QPainter& p, const QRectF& box, const QColor& colour) {
  // The smaller side keeps glyphs square. For a 40 x 30 box, side is 30, the origin moves to 15
  // units left of and above the centre, and the scale is 1.25, so the grid's 24 units span 30
  // pixels and the 2-unit pen becomes 2.5 pixels.
  const double side = std::min(box.width(), box.height());
  p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  p.scale(side / 24.0, side / 24.0);
  QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

// Strokes the shaft, then two barbs 5 units back and 5 units sideways from the tip, at 45 degrees
// to the shaft.
void Arrow(QPainter& p, QPointF from, QPointF to) {
  p.drawLine(from, to);
  QPointF d = to - from;
  double len = std::hypot(d.x(), d.y());
  // A zero-length arrow keeps only its shaft (a dot); dividing by len would otherwise produce NaN
  // barbs.
  if (len == 0) return;
  // u is the unit direction and n its perpendicular. From (12,19) to (12,5): u=(0,-1), n=(1,0), so
  // the barbs end at (17,10) and (7,10).
  QPointF u = d / len, n(-u.y(), u.x());
  p.drawLine(to, to - u * 5 + n * 5);
  p.drawLine(to, to - u * 5 - n * 5);
}

}  // namespace

bool DrawGlyph(QPainter& p, std::string_view name, const QRectF& box, const QColor& colour) {
  // Paired with the restore before the return, so the transform Begin installs never leaks to the
  // caller, even for unknown names.
  p.save();
  Begin(p, box, colour);
  // The lambda's own save/restore puts the stroke pen back, so shapes that stroke after filling
  // still get their outline pen.
  auto fill = [&](const QPainterPath& path) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
  };
  bool known = true;
  if (name == "close") {
    p.drawLine(QPointF(7, 7), QPointF(17, 17));
    p.drawLine(QPointF(17, 7), QPointF(7, 17));
  } else if (name == "min") {
    p.drawLine(QPointF(7, 16), QPointF(17, 16));
  } else if (name == "help") {
    QPainterPath q;
    q.moveTo(8.5, 9);
    q.cubicTo(8.5, 4.5, 15.5, 4.5, 15.5, 9);
    q.cubicTo(15.5, 12, 12, 12, 12, 15);
    p.drawPath(q);
    QPainterPath dot;
    dot.addEllipse(QPointF(12, 19), 1.4, 1.4);
    fill(dot);
  } else if (name == "globe") {
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawEllipse(QPointF(12, 12), 3.5, 8);
    p.drawLine(QPointF(4, 12), QPointF(20, 12));
  } else if (name == "update") {
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock; 60 to 360
    // leaves a 60-degree gap at the upper right.
    p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 300 * 16);
    Arrow(p, QPointF(12, 7), QPointF(12, 16));
  } else if (name == "reset") {
    p.drawArc(QRectF(5, 5, 14, 14), 100 * 16, 290 * 16);
    QPainterPath head;
    head.moveTo(5, 4);
    head.lineTo(11, 6);
    head.lineTo(6, 10);
    head.closeSubpath();
    fill(head);
  } else if (name == "left" || name == "right") {
    // s mirrors the chevron: left (s=1) runs (15,6), (9,12), (15,18), pointing left; right (s=-1)
    // runs (9,6), (15,12), (9,18).
    double s = name == "left" ? 1 : -1;
    p.drawLine(QPointF(12 + 3 * s, 6), QPointF(12 - 3 * s, 12));
    p.drawLine(QPointF(12 - 3 * s, 12), QPointF(12 + 3 * s, 18));
  } else if (name == "chevron") {
    p.drawLine(QPointF(7, 10), QPointF(12, 15));
    p.drawLine(QPointF(12, 15), QPointF(17, 10));
  } else if (name == "up" || name == "down") {
    if (name == "up") Arrow(p, QPointF(12, 19), QPointF(12, 5));
    else Arrow(p, QPointF(12, 5), QPointF(12, 19));
  } else if (name == "plus") {
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
  } else if (name == "trash" || name == "clear") {
    // Trash and clear share this can outline; only the marks inside differ below.
    p.drawLine(QPointF(5, 7), QPointF(19, 7));
    p.drawLine(QPointF(10, 7), QPointF(10, 4.5));
    p.drawLine(QPointF(10, 4.5), QPointF(14, 4.5));
    p.drawLine(QPointF(14, 4.5), QPointF(14, 7));
    p.drawRoundedRect(QRectF(7, 7, 10, 13), 1.5, 1.5);
    if (name == "clear") {
      p.drawLine(QPointF(10, 10.5), QPointF(14, 16.5));
      p.drawLine(QPointF(14, 10.5), QPointF(10, 16.5));
    } else {
      p.drawLine(QPointF(10.5, 10), QPointF(10.5, 17));
      p.drawLine(QPointF(13.5, 10), QPointF(13.5, 17));
    }
  } else if (name == "import" || name == "export") {
    p.drawLine(QPointF(5, 15), QPointF(5, 19));
    p.drawLine(QPointF(5, 19), QPointF(19, 19));
    p.drawLine(QPointF(19, 19), QPointF(19, 15));
    if (name == "import") Arrow(p, QPointF(12, 4), QPointF(12, 15));
    else Arrow(p, QPointF(12, 15), QPointF(12, 4));
  } else if (name == "folder") {
    QPainterPath f;
    f.moveTo(4, 18);
    f.lineTo(4, 6);
    f.lineTo(10, 6);
    f.lineTo(12, 8);
    f.lineTo(20, 8);
    f.lineTo(20, 18);
    f.closeSubpath();
    p.drawPath(f);
  } else if (name == "record") {
    QPainterPath dot;
    dot.addEllipse(QPointF(12, 12), 6, 6);
    fill(dot);
  } else if (name == "delay") {
    p.drawEllipse(QPointF(12, 13), 7.5, 7.5);
    p.drawLine(QPointF(12, 13), QPointF(12, 8.5));
    p.drawLine(QPointF(12, 13), QPointF(15, 15));
    p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
  } else if (name == "insert") {
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.drawLine(QPointF(4, 17), QPointF(20, 17));
    Arrow(p, QPointF(5, 12), QPointF(16, 12));
  } else if (name == "profile") {
    p.drawEllipse(QPointF(12, 8.5), 3.5, 3.5);
    QPainterPath body;
    body.moveTo(5, 20);
    body.cubicTo(5, 13, 19, 13, 19, 20);
    p.drawPath(body);
  } else if (name == "logo") {
    // The product mark: a sharp chevron-Z in two strokes.
    QPainterPath z;
    z.moveTo(3, 4);
    z.lineTo(21, 4);
    z.lineTo(9, 15);
    z.lineTo(21, 15);
    z.lineTo(17, 20);
    z.lineTo(3, 20);
    z.lineTo(14, 9.5);
    z.lineTo(6, 9.5);
    z.closeSubpath();
    fill(z);
  } else if (name == "keyboard") {
    p.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
    // With the round-capped 2-unit pen, each point shows as a round dot at x 6, 10, 14 and 18.
    for (int i = 0; i < 4; ++i) p.drawPoint(QPointF(6 + 4 * i, 10));
    p.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
  } else if (name == "mouse") {
    p.drawRoundedRect(QRectF(6.5, 3, 11, 18), 5.5, 5.5);
    p.drawLine(QPointF(12, 3), QPointF(12, 9));
  } else if (name == "mousepad") {
    p.drawRoundedRect(QRectF(2, 5, 20, 14), 3, 3);
    p.drawRoundedRect(QRectF(13, 8, 5, 8), 2.5, 2.5);
  } else if (name == "headset") {
    // Start 0 and span 180 degrees give the upper half circle as the headband.
    p.drawArc(QRectF(4, 4, 16, 16), 0, 180 * 16);
    p.drawRoundedRect(QRectF(3, 12, 4, 7), 1.5, 1.5);
    p.drawRoundedRect(QRectF(17, 12, 4, 7), 1.5, 1.5);
  } else if (name == "speaker") {
    QPainterPath s;
    s.moveTo(4, 9);
    s.lineTo(8, 9);
    s.lineTo(13, 5);
    s.lineTo(13, 19);
    s.lineTo(8, 15);
    s.lineTo(4, 15);
    s.closeSubpath();
    p.drawPath(s);
    // Both arcs span -60 to +60 degrees, so they sit to the right of the cone as sound waves.
    p.drawArc(QRectF(11, 8, 6, 8), -60 * 16, 120 * 16);
    p.drawArc(QRectF(10, 5, 10, 14), -60 * 16, 120 * 16);
  } else if (name == "mic") {
    p.drawRoundedRect(QRectF(9, 2.5, 6, 11), 3, 3);
    // Start 180 and span 180 give the lower half, the cradle under the capsule.
    p.drawArc(QRectF(5.5, 6, 13, 11), 180 * 16, 180 * 16);
    p.drawLine(QPointF(12, 17), QPointF(12, 21));
    p.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
  } else if (name == "chassis") {
    p.drawRoundedRect(QRectF(6, 2.5, 12, 19), 2, 2);
    p.drawEllipse(QPointF(12, 14), 3, 3);
    p.drawLine(QPointF(9, 6.5), QPointF(15, 6.5));
  } else if (name == "fan") {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    // Each blade gets its own save/restore, so the 120-degree rotations do not accumulate across
    // iterations.
    for (int i = 0; i < 3; ++i) {
      p.save();
      p.translate(12, 12);
      p.rotate(120.0 * i);
      QPainterPath blade;
      blade.moveTo(0, 0);
      blade.cubicTo(2, -3, 6, -4, 6, -1);
      blade.cubicTo(5, 1, 2, 1, 0, 0);
      p.drawPath(blade);
      p.restore();
    }
  } else if (name == "hub") {
    p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    for (QPointF end : {QPointF(4, 5), QPointF(20, 5), QPointF(4, 19), QPointF(20, 19)}) {
      p.drawLine(QPointF(12, 12), end);
      p.drawEllipse(end, 1.5, 1.5);
    }
  } else if (name == "one" || name == "two" || name == "three") {
    // The dots are centred on x=12 with 6-unit spacing. Three pips give x 6, 12, 18; two give 9,
    // 15; one gives 12.
    const int pips = name == "one" ? 1 : name == "two" ? 2 : 3;
    QPainterPath dots;
    for (int i = 0; i < pips; ++i) dots.addEllipse(QPointF(12 + (i - (pips - 1) / 2.0) * 6, 12), 2.2, 2.2);
    fill(dots);
  } else if (name == "macro") {
    p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
    p.drawLine(QPointF(7, 10), QPointF(10, 12.5));
    p.drawLine(QPointF(10, 12.5), QPointF(7, 15));
    p.drawLine(QPointF(12, 15), QPointF(17, 15));
  } else if (name == "effect-off") {
    p.drawEllipse(QPointF(12, 12), 7, 7);
    p.drawLine(QPointF(7, 17), QPointF(17, 7));
  } else if (name == "effect-lit") {
    QPainterPath sun;
    sun.addEllipse(QPointF(12, 12), 4.5, 4.5);
    fill(sun);
    // Eight rays, one every 45 degrees, each running from radius 7.5 to 10 around the filled disc.
    for (int i = 0; i < 8; ++i) {
      p.save();
      p.translate(12, 12);
      p.rotate(45.0 * i);
      p.drawLine(QPointF(0, -7.5), QPointF(0, -10));
      p.restore();
    }
  } else if (name == "effect-breath") {
    QPainterPath wave;
    wave.moveTo(2, 16);
    wave.cubicTo(6, 16, 7, 6, 12, 6);
    wave.cubicTo(17, 6, 18, 16, 22, 16);
    p.drawPath(wave);
  } else if (name == "effect-blink") {
    QPainterPath blocks;
    // Blocks start at x 3, 10 and 17, each 4 units wide, with 3-unit gaps.
    for (int i = 0; i < 3; ++i) blocks.addRoundedRect(QRectF(3 + i * 7, 8, 4, 8), 1, 1);
    fill(blocks);
  } else if (name == "effect-pulse") {
    QPainterPath beat;
    beat.moveTo(2, 13);
    beat.lineTo(8, 13);
    beat.lineTo(10, 7);
    beat.lineTo(13, 19);
    beat.lineTo(15, 11);
    beat.lineTo(16.5, 13);
    beat.lineTo(22, 13);
    p.drawPath(beat);
  } else if (name.substr(0, 3) == "ch-") {
    // A listener seen from above with the eight speakers around; this channel's speaker is lit.
    static constexpr std::pair<std::string_view, double> kAngles[] = {
        {"ch-lb", 215}, {"ch-ls", 270}, {"ch-l", 330}, {"ch-c", 0},
        {"ch-sub", 180}, {"ch-r", 30},  {"ch-rs", 90}, {"ch-rb", 145}};
    // A thinner 1.2-unit pen for the listener's head, so it reads smaller than the speaker dots.
    p.setPen(QPen(colour, 1.2));
    p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    for (const auto& [channel, angle] : kAngles) {
      // Degrees go to radians. With x = sin and y = -cos, angle 0 points straight up and 90 to the
      // right: "ch-rs" at 90 lands at (21,12).
      const double a = angle * 3.14159265358979 / 180.0;
      // The subwoofer sits on an inner ring. At 180 degrees and r=6.5 it lands at (12,18.5), below
      // the listener.
      const double r = channel == "ch-sub" ? 6.5 : 9.0;
      const QPointF at(12 + r * std::sin(a), 12 - r * std::cos(a));
      QPainterPath dot;
      // Only an exact name match is enlarged. A "ch-" name missing from the table draws every dot
      // small and still returns true.
      const bool lit = channel == name;
      dot.addEllipse(at, lit ? 2.6 : 1.3, lit ? 2.6 : 1.3);
      fill(dot);
    }
  } else {
    // Nothing is drawn for an unknown name, but the restore below still runs.
    known = false;
  }
  p.restore();
  return known;
}

}  // namespace skin_tool
