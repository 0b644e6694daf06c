#pragma once
// Pictograms drawn on icon buttons and device tiles: plain vector shapes, no lettering.
#include <QPainter>
#include <QRectF>
#include <string_view>

namespace skin_tool {

// Draws the named glyph centred in `box` with the painter's current pen colour (strokes) and
// `colour` (fills). False for an unknown name.
bool DrawGlyph(QPainter& p, std::string_view name, const QRectF& box, const QColor& colour);

}  // namespace skin_tool
