/*
 * Shows an event list model (`list_`) in a QListWidget drawn over a skin picture. EventRowDelegate
 * asks RenderRow for a ready-made image of each row. Sync pushes the model's lines, selection,
 * caret and scroll position into the widget, with `syncing_` set so the resulting Qt signals are
 * not written back. User actions travel the other way, through TakeSelection, SetCaret and SetTop.
 * SetBackground supplies the skin bitmap, the list's place on it and four column rectangles, and
 * both the empty area and every row are painted from these.
 */
#include "macro/window/event_list_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace macro {
namespace {

// The order matters because the constructor fills `pictures_` by casting 0..5 to Picture.
enum Picture { kKeyboard, kDelayDevice, kMouse, kActionDown, kActionUp, kActionDelay };

// Selected rows are blended toward this colour.
constexpr QRgb kTintTarget = qRgb(166, 202, 240);

// Each icon is drawn at 16x16 on a transparent background. The delay device and delay action share
// the clock picture.
QImage Icon(Picture picture) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(230, 230, 230), 1.4);
  p.setPen(pen);
  switch (picture) {
    case kKeyboard:
      p.drawRoundedRect(QRectF(1.5, 4.5, 13, 8), 1.5, 1.5);
      for (int x = 4; x <= 12; x += 3) p.drawPoint(QPointF(x, 7.5));
      p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
      break;
    case kMouse:
      p.drawRoundedRect(QRectF(4.5, 1.5, 7, 13), 3.5, 3.5);
      p.drawLine(QPointF(8, 1.5), QPointF(8, 6));
      break;
    case kDelayDevice:
    case kActionDelay:
      p.drawEllipse(QRectF(2, 2, 12, 12));
      p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
      p.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
      break;
    case kActionDown:
    case kActionUp: {
      QPainterPath arrow;
      bool down = picture == kActionDown;
      p.setBrush(down ? QColor(220, 40, 50) : QColor(120, 200, 120));
      p.setPen(Qt::NoPen);
      if (down) {
        arrow.addPolygon(QPolygonF({QPointF(6, 2), QPointF(10, 2), QPointF(10, 8), QPointF(13, 8),
                                    QPointF(8, 14), QPointF(3, 8), QPointF(6, 8)}));
      } else {
        arrow.addPolygon(QPolygonF({QPointF(6, 14), QPointF(10, 14), QPointF(10, 8), QPointF(13, 8),
                                    QPointF(8, 2), QPointF(3, 8), QPointF(6, 8)}));
      }
      p.drawPath(arrow);
      break;
    }
  }
  return image;
}

}  // namespace

class EventRowDelegate : public QStyledItemDelegate {
 public:
  explicit EventRowDelegate(EventListView* view) : QStyledItemDelegate(view), view_(view) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The whole row, including background, text and selection tint, comes from RenderRow, so the
    // default item drawing is not used.
    QImage row = view_->RenderRow(index.row(), option.rect.width());
    painter->drawImage(option.rect.topLeft(), row);
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // Every row is the viewport's width and kRowHeight high.
    return {view_->viewport()->width(), EventListView::kRowHeight};
  }

 private:
  EventListView* view_;
};

EventListView::EventListView(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setItemDelegate(new EventRowDelegate(this));
  // Below the last row the skin's own picture shows, as under the rows.
  viewport()->setAutoFillBackground(false);
  for (int i = 0; i < 6; ++i) pictures_[std::size_t(i)] = Icon(Picture(i));
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    // Selection changes caused by Sync are ignored. Only user changes go back to the model and are
    // signalled.
    if (syncing_) return;
    TakeSelection();
    Q_EMIT SelectionEdited();
  });
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (syncing_ || !list_) return;
    list_->SetCaret(row);
  });
}

void EventListView::SetBackground(const skin::Bitmap* composite, skin::Rect listRect,
                                  std::array<skin::Rect, 4> columns) {
  composite_ = composite;
  listRect_ = listRect;
  columns_ = columns;
  viewport()->update();
}

void EventListView::Sync() {
  if (!list_) return;
  syncing_ = true;
  while (count() > list_->Count()) delete takeItem(count() - 1);
  for (int i = 0; i < list_->Count(); ++i) {
    QString text = QString::fromStdU16String(list_->Line(i).text);
    if (i < count())
      item(i)->setText(text);
    else
      addItem(text);
  }
  for (int i = 0; i < list_->Count(); ++i) item(i)->setSelected(list_->Selected(i));
  if (list_->HasCaret())
    setCurrentRow(list_->Caret(), QItemSelectionModel::NoUpdate);
  else
    setCurrentRow(-1, QItemSelectionModel::NoUpdate);
  // The model's top line is set as the scroll value. Because scrolling is per item, the value
  // counts lines.
  verticalScrollBar()->setValue(list_->Top());
  syncing_ = false;
  viewport()->update();
}

void EventListView::ScrollToLine(int line, bool centre) {
  if (line < 0 || line >= count()) return;
  scrollToItem(item(line),
               centre ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
  // The resulting scroll position is written back as the model's top line.
  if (list_) list_->SetTop(verticalScrollBar()->value());
}

void EventListView::TakeSelection() {
  if (!list_) return;
  // The loop is bounded by both counts in case the widget and model differ.
  for (int i = 0; i < count() && i < list_->Count(); ++i)
    list_->SetSelected(i, item(i)->isSelected());
  list_->SetCaret(currentRow());
}

void EventListView::scrollContentsBy(int dx, int dy) {
  QListWidget::scrollContentsBy(dx, dy);
  // User scrolling updates the model's top line, but the scrolling that Sync itself causes does
  // not.
  if (list_ && !syncing_) list_->SetTop(verticalScrollBar()->value());
}

void EventListView::paintEvent(QPaintEvent* event) {
  if (composite_) {
    QPainter p(viewport());
    // The QImage wraps the composite's pixel rows, three bytes per pixel in BGR order.
    QImage skin(composite_->Row(0), composite_->Width(), composite_->Height(), composite_->Stride(),
                QImage::Format_BGR888);
    // The part of the composite starting at the list's corner is copied at viewport size before
    // the rows are painted.
    p.drawImage(QPoint(0, 0), skin,
                QRect(listRect_.left, listRect_.top, viewport()->width(), viewport()->height()));
  }
  QListWidget::paintEvent(event);
}

void EventListView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    int line = indexAt(event->position().toPoint()).row();
    if (line >= 0 && list_) {
      // The clicked line becomes the caret, and the only selected line unless it was selected.
      if (!list_->Selected(line)) list_->SelectOnly(line);
      list_->SetCaret(line);
      Sync();
    }
    // The signal is sent even when the click is below the rows, with line -1.
    Q_EMIT ContextMenuAt(line, event->globalPosition().toPoint());
    return;
  }
  QListWidget::mousePressEvent(event);
  // The left click is signalled after Qt has handled selection, so receivers see the updated
  // selection.
  if (event->button() == Qt::LeftButton) Q_EMIT LeftClicked();
}

void EventListView::mouseDoubleClickEvent(QMouseEvent* event) {
  int line = indexAt(event->position().toPoint()).row();
  // Double-clicking a delay line is signalled. Any other line gets Qt's default handling.
  if (line >= 0 && list_ && line < list_->Count() && list_->Line(line).Kind() == LineKind::kDelay)
    Q_EMIT DelayDoubleClicked(line);
  else
    QListWidget::mouseDoubleClickEvent(event);
}

QRgb EventListView::Tint(QRgb c) {
  // Each channel takes 172/256 of itself and 84/256 of the target. Example: a red value of 0
  // becomes 84*166/256 = 54, and 255 becomes 225.
  auto mix = [](int channel, int target) { return (channel * 172 + 84 * target) / 256; };
  return qRgb(mix(qRed(c), qRed(kTintTarget)), mix(qGreen(c), qGreen(kTintTarget)),
              mix(qBlue(c), qBlue(kTintTarget)));
}

QImage EventListView::RenderRow(int line, int width) const {
  // At the screen's device resolution, so that the row's text is sharp on high-density screens;
  // the painter below works in the widget's own pixels.
  const qreal ratio = devicePixelRatioF();
  width = std::max(width, 1);
  // The image has device-pixel size, for example 2x at a ratio of 2, and is at least 1 pixel wide.
  QImage row(int(std::lround(width * ratio)), int(std::lround(kRowHeight * ratio)),
             QImage::Format_RGB32);
  row.setDevicePixelRatio(ratio);
  row.fill(QColor(20, 20, 24));
  // An out-of-range line gets a plain dark row.
  if (!list_ || line < 0 || line >= list_->Count()) return row;
  QPainter p(&row);
  // Background: the skin picture under the row's place.
  int rowTop = (line - verticalScrollBar()->value()) * kRowHeight;
  if (composite_) {
    QImage skin(composite_->Row(0), composite_->Width(), composite_->Height(), composite_->Stride(),
                QImage::Format_BGR888);
    p.drawImage(QPoint(0, 0), skin,
                QRect(listRect_.left, listRect_.top + rowTop, width, kRowHeight));
  }
  const EventLine& entry = list_->Line(line);
  auto column = [&](int i) {
    const skin::Rect& c = columns_[std::size_t(i)];
    // Columns take their x range from the skin rectangles and always span the full row height.
    return QRect(c.left, 0, c.Width(), kRowHeight);
  };
  p.setPen(QColor(235, 235, 235));
  p.setFont(font());
  p.drawText(column(0), Qt::AlignCenter, QString::number(line + 1));

  LineKind kind = entry.Kind();
  // Example: a mouse release draws the mouse device icon with the up arrow. Any kind that is not a
  // delay or a key event counts as mouse.
  Picture device = kind == LineKind::kDelay                                         ? kDelayDevice
                   : (kind == LineKind::kKeyPress || kind == LineKind::kKeyRelease) ? kKeyboard
                                                                                    : kMouse;
  Picture action = kind == LineKind::kDelay                                         ? kActionDelay
                   : (kind == LineKind::kKeyPress || kind == LineKind::kMousePress) ? kActionDown
                                                                                    : kActionUp;
  auto drawPicture = [&](const QRect& area, const QImage& picture) {
    // A picture larger than its column is skipped rather than clipped.
    if (area.width() < picture.width() || area.height() < picture.height()) return;
    p.drawImage(area.left() + (area.width() - picture.width()) / 2,
                area.top() + (area.height() - picture.height()) / 2, picture);
  };
  drawPicture(column(1), pictures_[device]);
  drawPicture(column(2), pictures_[action]);

  // The key text starts 4 pixels into column 3 and is elided on the right to fit.
  QRect key = column(3).adjusted(4, 0, 0, 0);
  QString text = p.fontMetrics().elidedText(QString::fromStdU16String(entry.text), Qt::ElideRight,
                                            key.width());
  p.drawText(key, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  p.end();

  // The tint is applied to every device pixel after painting, so the text is tinted along with the
  // background.
  if (list_->Selected(line)) {
    for (int y = 0; y < row.height(); ++y) {
      auto* pixels = reinterpret_cast<QRgb*>(row.scanLine(y));
      for (int x = 0; x < row.width(); ++x) pixels[x] = Tint(pixels[x]);
    }
  }
  return row;
}

}  // namespace macro
