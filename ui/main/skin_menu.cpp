/*
 * Draws the skinned pop-up menus through one shared proxy of the Fusion style and builds the
 * run-time menus on that style. Menus receive the style through StyleSkinMenu. Their minimum item
 * width is stored in a widget property that sizeFromContents reads. Items carry their tags in an
 * action property that ActionTag reads. QtRuntimeMenu owns one styled QMenu and addresses its
 * items by tag, acting on every item that carries the tag.
 */
#include "ui/main/skin_menu.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "skin/qt/qt_text_renderer.h"

namespace ui {
namespace {

// Dynamic properties under these names carry per-menu and per-item values without subclassing
// QMenu or QAction.
constexpr char kMinWidthProperty[] = "skinMinWidth";
constexpr char kTagProperty[] = "skinTag";

const QColor kPanel(0x1C, 0x1F, 0x26);
const QColor kBorder(0x2A, 0x2F, 0x38);
const QColor kAccent(0xE0, 0x24, 0x2F);
const QColor kText(0xFF, 0xFF, 0xFF);
const QColor kDisabledText(0x5C, 0x63, 0x6E);
constexpr int kTextIndent = 22;  // room for the check mark
constexpr int kArrowRoom = 16;   // room for a sub-menu's arrow

}  // namespace

// Whatever the overrides below do not handle is drawn and sized by Fusion.
SkinMenuStyle::SkinMenuStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

SkinMenuStyle* SkinMenuStyle::Instance() {
  // Owned by no widget: it lives as long as the program.
  static SkinMenuStyle* style = new SkinMenuStyle;
  return style;
}

QSize SkinMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& size, const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  // Only menu items are resized; separators keep the base style's size.
  if (type != CT_MenuItem) return result;
  auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (item && item->menuItemType == QStyleOptionMenuItem::Separator) return result;
  // Example: a caption 60 pixels wide gives 22 + 60 + 16 = 98. With a skinMinWidth of 120 the item
  // becomes 120 wide and kMenuItemHeight high.
  int width = kTextIndent + (item ? item->fontMetrics.horizontalAdvance(item->text) : 0) +
              kArrowRoom;
  // Without the property, toInt() gives 0 and the computed width stands.
  if (widget) width = std::max(width, widget->property(kMinWidthProperty).toInt());
  return {width, kMenuItemHeight};
}

int SkinMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
  switch (metric) {
    // The one-pixel panel width matches the single border line drawn in drawPrimitive, and the
    // two-pixel margins keep the items clear of it.
    case PM_MenuPanelWidth:
      return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
      return 2;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

void SkinMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
  if (element == PE_PanelMenu || element == PE_FrameMenu) {
    painter->save();
    painter->fillRect(option->rect, kPanel);
    painter->setPen(kBorder);
    // Shrinking by one pixel on the right and bottom keeps the border lines inside option->rect.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  // The empty area is filled with the panel colour, so no base-style background shows between the
  // items.
  if (element == CE_MenuEmptyArea) {
    painter->fillRect(option->rect, kPanel);
    return;
  }
  auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  // Any element other than a menu item, or an option that is not a menu-item option, goes to the
  // base style.
  if (element != CE_MenuItem || !item) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  painter->save();
  const QRect r = item->rect;
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    painter->fillRect(r, kPanel);
    painter->setPen(kBorder);
    const int y = r.center().y();
    painter->drawLine(r.left() + 4, y, r.right() - 4, y);
    painter->restore();
    return;
  }
  const bool enabled = item->state & State_Enabled;
  // A disabled item never shows the accent colour, even under the pointer.
  const bool selected = enabled && (item->state & State_Selected);
  painter->fillRect(r, selected ? kAccent : kPanel);
  painter->setPen(enabled ? kText : kDisabledText);
  QFont font = item->font;
  // The item made default by SetDefaultItem is drawn bold.
  if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) font.setBold(true);
  painter->setFont(font);
  if (item->checked) {
    // A small tick in the check column.
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(enabled ? kText : kDisabledText, 2);
    painter->setPen(pen);
    const int cy = r.center().y();
    // The tick spans 6 to 15 pixels from the item's left edge, inside the 22-pixel indent the text
    // leaves free.
    const QPointF tick[] = {{r.left() + 6.0, cy + 0.0}, {r.left() + 9.0, cy + 3.0},
                            {r.left() + 15.0, cy - 4.0}};
    painter->drawPolyline(tick, 3);
    // The text pen is set again after the two-pixel tick pen.
    painter->setPen(enabled ? kText : kDisabledText);
  }
  QString text = item->text;
  const int tab = text.indexOf('\t');
  // Everything from the tab on, the shortcut part, is dropped, so only the caption is drawn.
  if (tab >= 0) text.truncate(tab);
  painter->drawText(r.adjusted(kTextIndent, 0, -kArrowRoom, 0),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, text);
  if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(enabled ? kText : kDisabledText);
    // The arrow is a small right-pointing triangle centred 8 pixels in from the right edge, inside
    // kArrowRoom.
    const int cx = r.right() - 8, cy = r.center().y();
    const QPointF arrow[] = {{cx - 2.0, cy - 4.0}, {cx + 2.0, cy + 0.0}, {cx - 2.0, cy + 4.0}};
    painter->drawPolygon(arrow, 3);
  }
  painter->restore();
}

void StyleSkinMenu(QMenu* menu) {
  if (!menu) return;
  // The recursion reaches sub-menus at every depth.
  menu->setStyle(SkinMenuStyle::Instance());
  for (QAction* action : menu->actions())
    if (action->menu()) StyleSkinMenu(action->menu());
}

void SetSkinMenuMinWidth(QMenu* menu, int width) {
  if (!menu) return;
  menu->setProperty(kMinWidthProperty, std::max(0, width));
  for (QAction* action : menu->actions())
    if (action->menu()) SetSkinMenuMinWidth(action->menu(), width);
  // adjustSize lets the new minimum width take effect at once instead of at the next layout.
  menu->adjustSize();
}

QAction* AddTaggedItem(QMenu* menu, const QString& caption, int tag) {
  QAction* action = menu->addAction(caption);
  action->setProperty(kTagProperty, tag);
  return action;
}

int ActionTag(const QAction* action) {
  if (!action) return -1;
  const QVariant tag = action->property(kTagProperty);
  // An action with no tag property, such as a separator, gives -1.
  return tag.isValid() ? tag.toInt() : -1;
}

// ---- Run-time menus ----

QtRuntimeMenu::QtRuntimeMenu(QWidget* parent, std::shared_ptr<void> slot)
    : menu_(new QMenu(parent)), slot_(std::move(slot)) {
  StyleSkinMenu(menu_);
}

// menu_ is a QPointer, so it reads null if the parent has already deleted the menu, and deleting
// null does nothing.
QtRuntimeMenu::~QtRuntimeMenu() { delete menu_.data(); }

// fn is called on every action carrying the tag, so items that share a tag change together.
template <typename Fn>
void QtRuntimeMenu::ForTag(int tag, Fn fn) {
  if (!menu_) return;
  for (QAction* action : menu_->actions())
    if (ActionTag(action) == tag) fn(action);
}

void QtRuntimeMenu::Clear() {
  if (menu_) menu_->clear();
}

void QtRuntimeMenu::AddItem(const std::u16string& caption, int tag) {
  if (menu_) AddTaggedItem(menu_, skin::ToQString(caption), tag);
}

void QtRuntimeMenu::AddSeparator() {
  if (menu_) menu_->addSeparator();
}

void QtRuntimeMenu::SetItemCaption(int tag, const std::u16string& caption) {
  ForTag(tag, [&](QAction* a) { a->setText(skin::ToQString(caption)); });
}

void QtRuntimeMenu::SetItemChecked(int tag, bool checked) {
  ForTag(tag, [&](QAction* a) {
    // Checking an item makes it checkable; unchecking leaves its checkability as it was.
    a->setCheckable(checked || a->isCheckable());
    a->setChecked(checked);
  });
}

void QtRuntimeMenu::SetItemEnabled(int tag, bool enabled) {
  ForTag(tag, [&](QAction* a) { a->setEnabled(enabled); });
}

void QtRuntimeMenu::SetItemVisible(int tag, bool visible) {
  ForTag(tag, [&](QAction* a) { a->setVisible(visible); });
}

void QtRuntimeMenu::SetDefaultItem(int tag) {
  if (!menu_) return;
  QAction* chosen = nullptr;
  // Only the first item with the tag becomes the default. With no match, null is passed and the
  // menu has no default item.
  ForTag(tag, [&](QAction* a) { chosen = chosen ? chosen : a; });
  menu_->setDefaultAction(chosen);
}

// Separators are actions too, so they are included in the count.
int QtRuntimeMenu::ItemCount() const { return menu_ ? int(menu_->actions().size()) : 0; }

}  // namespace ui
