#pragma once
// The event list of the macro manager: one owner-drawn row per event line (number, device picture,
// action picture, text) over the skin's own background, with multi-selection. It shows the
// engine's EventList and hands the user's selection, clicks and scrolling back to it.
#include <QImage>
#include <QListWidget>
#include <array>

#include "macro/event_list.h"
#include "skin/bitmap.h"
#include "skin/geometry.h"

namespace macro {

class EventListView : public QListWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 20;

  explicit EventListView(QWidget* parent);

  // The list shows `list` and writes the user's selection, caret and scrolling into it.
  void Attach(EventList* list) { list_ = list; }
  // Where the rows take their background from: the skin's resting picture and the list's place in
  // it; the number, device, action and key columns relative to the list.
  void SetBackground(const skin::Bitmap* composite, skin::Rect listRect,
                     std::array<skin::Rect, 4> columns);
  // Refills the rows, selection, caret and top line from the list.
  void Sync();
  void ScrollToLine(int line, bool centre);

  // The finished picture of a row, as painted (tests look at it).
  QImage RenderRow(int line, int width) const;

  // The tint of a selected row: each channel becomes (channel * 172 + 84 * target) / 256 with the
  // target colour (166, 202, 240).
  static QRgb Tint(QRgb colour);

 Q_SIGNALS:
  void LeftClicked();
  void ContextMenuAt(int line, QPoint globalPosition);
  void DelayDoubleClicked(int line);
  void SelectionEdited();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class EventRowDelegate;
  void TakeSelection();

  EventList* list_ = nullptr;
  const skin::Bitmap* composite_ = nullptr;
  skin::Rect listRect_;
  std::array<skin::Rect, 4> columns_{};
  std::array<QImage, 6> pictures_;  // keyboard, delay, mouse; down, up, delay
  bool syncing_ = false;
};

}  // namespace macro
