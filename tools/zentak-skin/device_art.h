#pragma once
// Drawings of the devices and of the equaliser presets: the mouse seen from above with its
// sixteen buttons as separate regions, the headset, the five equaliser curves and the tray icon.
#include <QImage>
#include <QPainterPath>
#include <QRect>

#include "tools/zentak-skin/style.h"

namespace skin_tool {

inline constexpr int kMouseButtonCount = 16;

// The mouse in `area`; button `highlight` (1..16) filled with the accent, 0 for none.
void DrawMouse(QPainter& p, const Style& style, const QRectF& area, int highlight);
// Where button j (1..16) lies when the mouse is drawn in `area`.
QRectF MouseButtonBounds(const QRectF& area, int button);

void DrawHeadset(QPainter& p, const Style& style, const QRectF& area);

inline constexpr int kEqPresetCount = 5;
// Equaliser preset 0..4 (default, theater, bathroom, living room, corridor) on a dark grid, with
// the gains the audio driver gives the preset.
void DrawEqCurve(QPainter& p, const Style& style, const QRectF& area, int preset);

// The program's tray icon at `side` pixels, plugged or unplugged.
QImage TrayIcon(const Style& style, int side, bool plugged);

}  // namespace skin_tool
