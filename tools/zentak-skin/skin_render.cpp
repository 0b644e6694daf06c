/*
 * Renders a skin as the program would show it with every control in one state. It loads the skin
 * data, starts from a copy of the Normal picture and, for each button, copies that button's
 * rectangle from the chosen state's picture. The result becomes a QImage, and control names can be
 * drawn into the buttons' text areas.
 */
#include "tools/zentak-skin/skin_render.h"

#include <QFont>
#include <QPainter>

#include "skin/skin_file.h"

namespace skin_tool {
namespace {

// The QImage built on the bitmap's pixels is only a view of them. convertToFormat returns a
// separate image, so the result stays valid after the skin data is gone.
QImage ToQImage(const skin::Bitmap& b) {
  return QImage(b.Data(), b.Width(), b.Height(), b.Stride(), QImage::Format_BGR888)
      .convertToFormat(QImage::Format_RGB888);
}

}  // namespace

std::optional<RenderState> ParseRenderState(const std::string& word) {
  if (word == "normal") return RenderState::kNormal;
  if (word == "over") return RenderState::kOver;
  if (word == "down") return RenderState::kDown;
  if (word == "disable") return RenderState::kDisable;
  return std::nullopt;
}

std::optional<QImage> RenderSkin(const RenderRequest& request) {
  auto data = skin::LoadSkinData(request.iniFile.parent_path(), request.iniFile.filename().string());
  if (!data) return std::nullopt;
  // Areas outside every button keep the Normal pixels. A state whose picture the skin lacks keeps
  // `source` on Normal, so those buttons look normal.
  skin::Bitmap composite = data->normal;
  const skin::Bitmap* source = &data->normal;
  switch (request.state) {
    case RenderState::kOver: if (data->over) source = &*data->over; break;
    case RenderState::kDown: if (data->down) source = &*data->down; break;
    case RenderState::kDisable: if (data->disable) source = &*data->disable; break;
    default: break;
  }
  // Each button's rectangle is taken from the state's picture at the same place.
  for (const skin::ButtonDefinition& b : data->buttons) composite.CopySame(*source, b.rect);
  QImage image = ToQImage(composite);
  if (request.labels) {
    QPainter p(&image);
    QFont font;
    font.setPixelSize(10);
    p.setFont(font);
    for (const skin::ButtonDefinition& b : data->buttons) {
      const QRect area(b.textArea.left, b.textArea.top, b.textArea.Width(), b.textArea.Height());
      // The label colour is fixed and does not come from the Style.
      p.setPen(QColor(0x7F, 0xD4, 0xFF));
      p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(b.name));
    }
  }
  return image;
}

}  // namespace skin_tool
