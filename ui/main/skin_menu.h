#pragma once
// Pop-up menus drawn in the skins' style: a dark panel, white text, the accent colour under the
// pointer, items exactly kItemHeight high and at least as wide as the control they open from
// (less kWidthAllowance). Each leaf item carries a tag (the action's data) that the pop-up hands
// to its chooser.
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <memory>

#include "device/runtime_controls.h"

namespace ui {

inline constexpr int kMenuItemHeight = 19;
inline constexpr int kMenuWidthAllowance = 19;

// The style of every skinned menu. A menu's smallest item width is its "skinMinWidth" property.
class SkinMenuStyle : public QProxyStyle {
 public:
  static SkinMenuStyle* Instance();

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;

 private:
  SkinMenuStyle();
};

// Gives a menu and its sub-menus the skinned style.
void StyleSkinMenu(QMenu* menu);
// Sets the smallest item width of a menu and of all its sub-menus.
void SetSkinMenuMinWidth(QMenu* menu, int width);

// Adds an item that hands `tag` to the pop-up's chooser.
QAction* AddTaggedItem(QMenu* menu, const QString& caption, int tag);
// A tagged item's tag, or -1 for headers, separators and untagged items.
int ActionTag(const QAction* action);

class QtRuntimeMenu : public device::RuntimeMenu {
 public:
  QtRuntimeMenu(QWidget* parent, std::shared_ptr<void> slot);
  ~QtRuntimeMenu() override;

  void Clear() override;
  void AddItem(const std::u16string& caption, int tag) override;
  void AddSeparator() override;
  void SetItemCaption(int tag, const std::u16string& caption) override;
  void SetItemChecked(int tag, bool checked) override;
  void SetItemEnabled(int tag, bool enabled) override;
  void SetItemVisible(int tag, bool visible) override;
  void SetDefaultItem(int tag) override;
  int ItemCount() const override;

  QMenu* Menu() const { return menu_; }

 private:
  template <typename Fn>
  void ForTag(int tag, Fn fn);

  QPointer<QMenu> menu_;
  std::shared_ptr<void> slot_;
};

}  // namespace ui
