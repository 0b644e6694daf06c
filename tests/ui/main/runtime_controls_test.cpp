// The run-time controls the main window creates for the pages: their limit, the edits' key and
// change rules, the colour-panel group, run-time menus and timers, and page skins in the page
// area.
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include "tests/ui/main/main_window_fixture.h"
#include "ui/controls/colour_panel.h"
#include "ui/controls/runtime_edit.h"
#include "ui/main/skin_menu.h"

namespace ui::test {
namespace {

using RuntimeControlsTest = MainWindowFixture;

TEST_F(RuntimeControlsTest, EachKindStopsAtTheLimitAndFreesItsPlaceWithTheControl) {
  std::vector<std::unique_ptr<device::RuntimeEdit>> edits(device::kMaxRuntimeControls + 1);
  for (int i = 0; i < device::kMaxRuntimeControls; ++i)
    ASSERT_TRUE(window.CreateRuntimeEdit(edits[std::size_t(i)], false, nullptr, {}, {}, 0));
  EXPECT_FALSE(window.CreateRuntimeEdit(edits.back(), false, nullptr, {}, {}, 0));
  EXPECT_FALSE(edits.back());
  // A filled reference is left as it is.
  device::RuntimeEdit* first = edits[0].get();
  EXPECT_TRUE(window.CreateRuntimeCenterEdit(edits[0], false, nullptr, {}, {}, 0));
  EXPECT_EQ(edits[0].get(), first);

  edits[5].reset();
  EXPECT_TRUE(window.CreateRuntimeDigitEdit(edits.back(), false, nullptr, {}, {}, 3));
  // The other kinds count on their own.
  std::unique_ptr<device::RuntimeTimer> timer;
  EXPECT_TRUE(window.CreateRuntimeTimer(timer, 100, {}, false));
  EXPECT_EQ(window.Controls().Alive(RuntimeControlFactory::kEdit), device::kMaxRuntimeControls);
  edits.clear();
  EXPECT_EQ(window.Controls().Alive(RuntimeControlFactory::kEdit), 0);
}

TEST_F(RuntimeControlsTest, HidingNativeControlsLeavesThoseOfAPopUpWindow) {
  std::unique_ptr<device::RuntimeEdit> edit;
  ASSERT_TRUE(window.CreateRuntimeDigitEdit(edit, false, nullptr, {}, {}, 3));
  window.show();
  QLineEdit* own = static_cast<QtRuntimeEdit&>(*edit).Widget();
  own->show();
  QDialog popUp(&window);
  auto* popUpEdit = new QLineEdit(&popUp);
  popUp.show();
  ASSERT_TRUE(own->isVisible() && popUpEdit->isVisible());
  window.HideNativeControls();
  EXPECT_FALSE(own->isVisible());
  EXPECT_TRUE(popUpEdit->isVisible());
}

TEST_F(RuntimeControlsTest, DigitEditTakesDigitsOnlyAndReportsKeysAndChanges) {
  std::unique_ptr<device::RuntimeEdit> edit;
  std::vector<int> keys;
  int changes = 0;
  ASSERT_TRUE(window.CreateRuntimeDigitEdit(
      edit, false, nullptr, [&](device::RuntimeEdit&) { ++changes; },
      [&](device::RuntimeEdit&, int key) {
        keys.push_back(key);
        return key == Qt::Key_Escape;  // taken away from the edit
      },
      3));
  auto* line = static_cast<QtRuntimeEdit&>(*edit).Widget();
  EXPECT_FALSE(line->isVisible());  // hidden until a page places it
  EXPECT_EQ(line->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  EXPECT_EQ(line->contextMenuPolicy(), Qt::NoContextMenu);
  QTest::keyClicks(line, "1a2b34");
  EXPECT_EQ(edit->Text(), u"123");  // letters refused, three characters at most
  EXPECT_EQ(changes, 3);
  QTest::keyClick(line, Qt::Key_Escape);
  QTest::keyClick(line, Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), u"12");
  EXPECT_EQ(keys.back(), Qt::Key_Backspace);
  // Digits of other scripts and a paste holding a letter are refused as well.
  for (char16_t digit : {u'\u0663', u'\uFF13'}) {
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(digit)));
    QApplication::sendEvent(line, &typed);
  }
  line->insert("x");
  EXPECT_EQ(edit->Text(), u"12");
  edit->SetText(u"7");
  EXPECT_EQ(changes, 5);
}

TEST_F(RuntimeControlsTest, ColourGroupClampsItsEditsAndReportsPickedColours) {
  std::unique_ptr<device::ColourPanelGroup> group;
  std::vector<skin::Colour> picked;
  std::vector<std::u16string> edited;
  ASSERT_TRUE(window.CreateColourPanelGroup(
      group, [&](device::ColourPanelGroup&, skin::Colour c) { picked.push_back(c); }, nullptr,
      [&](device::ColourPanelGroup& g, device::ColourPanelGroup::Channel channel) {
        edited.push_back(g.Edit(channel).Text());
      }));
  for (auto [typed, shown] : std::vector<std::pair<std::u16string, std::u16string>>{
           {u"300", u"255"}, {u"12", u"12"}, {u"abc", u"0"}, {u"", u"0"}}) {
    edited.clear();
    group->Edit(device::ColourPanelGroup::kGreen).SetText(typed);
    EXPECT_EQ(group->Edit(device::ColourPanelGroup::kGreen).Text(), shown);
    // The handler runs once, after the text was clamped.
    EXPECT_EQ(edited, std::vector<std::u16string>{shown});
  }

  // Setting the colour moves field and slider without a report; picking reports.
  auto& qt = static_cast<QtColourPanelGroup&>(*group);
  qt.Field()->resize(120, 80);
  qt.Slider()->resize(20, 80);
  group->SetColour(skin::Rgb(0, 0, 255));
  EXPECT_TRUE(picked.empty());
  EXPECT_EQ(group->Colour(), skin::Rgb(0, 0, 255));
  qt.Slider()->PickAt(QPoint(10, 0));  // the top is full brightness
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], skin::Rgb(0, 0, 255));
  qt.Slider()->PickAt(QPoint(10, 79));  // the bottom is black
  EXPECT_EQ(picked.back(), skin::Rgb(0, 0, 0));
  // The colour window's field: red and full colour at the top left, white along the bottom.
  qt.Slider()->PickAt(QPoint(10, 0));
  qt.Field()->PickAt(0, 0);
  EXPECT_EQ(picked.back(), skin::Rgb(255, 0, 0));
  qt.Field()->PickAt(60, 79);
  EXPECT_EQ(picked.back(), skin::Rgb(255, 255, 255));
}

TEST_F(RuntimeControlsTest, RuntimeMenuPopsUpAtAPageControlAndHandsOnTheTag) {
  AddDevice(127);
  Start();
  std::unique_ptr<device::RuntimeMenu> menu;
  ASSERT_TRUE(window.CreateRuntimeMenu(menu, nullptr));
  menu->AddItem(u"Breathing", 2);
  menu->AddSeparator();
  menu->AddItem(u"Blink", 3);
  menu->SetItemVisible(2, false);
  menu->SetItemChecked(3, true);
  EXPECT_EQ(menu->ItemCount(), 3);

  int chosen = -1;
  chooseFromMenu = [](QMenu* m) { return m->actions().last(); };
  window.PopupSkinMenu(*menu, *window.MainSkin(), skin_names::main::kApply,
                       [&](int tag) { chosen = tag; }, true);
  EXPECT_EQ(chosen, 3);
  // To the right: one pixel past the control's right edge, level with its top.
  const skin::Rect r = Button(skin_names::main::kApply)->main.rect;
  EXPECT_EQ(menuAt, window.Image1()->mapToGlobal(QPoint(r.right + 1, r.top)));
  EXPECT_EQ(Captions(static_cast<QtRuntimeMenu&>(*menu).Menu()),
            std::vector<std::string>{"Blink"});

  // Dismissed: the chooser is not called.
  chosen = -1;
  chooseFromMenu = nullptr;
  window.PopupSkinMenu(*menu, *window.MainSkin(), skin_names::main::kApply,
                       [&](int tag) { chosen = tag; }, false);
  EXPECT_EQ(chosen, -1);
}

TEST_F(RuntimeControlsTest, TimerTicksOnlyWhileEnabled) {
  std::unique_ptr<device::RuntimeTimer> timer;
  int ticks = 0;
  ASSERT_TRUE(window.CreateRuntimeTimer(
      timer, 10,
      [&](device::RuntimeTimer& t) {
        if (++ticks == 3) t.SetEnabled(false);
      },
      false));
  pump.Sleep(40);
  EXPECT_EQ(ticks, 0);
  timer->SetEnabled(true);
  EXPECT_TRUE(pump.WaitFor([&] { return ticks == 3; }, 2000));
  pump.Sleep(40);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(timer->Enabled());
}

TEST_F(RuntimeControlsTest, PageSkinsShareThePageAreaAndOnlyTheShownOnesStay) {
  AddDevice(127);
  Start();
  const std::filesystem::path folder = dir / "pages";
  for (const char* name : {"a", "b"}) {
    TempDir::Write(folder / (std::string(name) + ".bmp"),
                   skin::test::Bmp24(skin::test::Solid(50, 40, skin::Rgb(10, 10, 10))));
    TempDir::Write(folder / (std::string(name) + ".ini"), std::string("[SCREEN]\nNormal=") +
                                                              name +
                                                              ".bmp\n[BUTTONPOS]\n1=Knob, 5,5,20,20\n");
  }
  const QPoint origin = window.PageOrigin();
  std::vector<std::string> clicks;
  auto a = window.CreatePageSkin(folder, "a.ini", origin.x(), origin.y(), nullptr);
  auto b = window.CreatePageSkin(folder, "b.ini", origin.x(), origin.y(),
                                 [&](skin::TSkin&, skin::TSkinButton& k) { clicks.push_back(k.name); });
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(window.CreatePageSkin(folder, "missing.ini", 0, 0, nullptr));
  auto& qa = static_cast<QtPageSkin&>(*a);
  auto& qb = static_cast<QtPageSkin&>(*b);
  EXPECT_FALSE(qa.IsShown());  // new pages wait out of sight
  EXPECT_EQ(qa.View()->geometry(), QRect(origin, QSize(50, 40)));

  a->BringUp();
  b->BringUp();
  EXPECT_TRUE(qa.IsShown() && qb.IsShown());
  a->SetClickHandler([&](skin::TSkin&, skin::TSkinButton& k) { clicks.push_back("a " + k.name); });
  QTest::mouseMove(qb.View(), QPoint(10, 10));
  QTest::mousePress(qb.View(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(qb.View(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks, std::vector<std::string>{"Knob"});

  // Showing a device page puts every other page out of sight.
  window.SelectFunctionPage(0);
  EXPECT_FALSE(qa.IsShown());
  EXPECT_FALSE(qb.IsShown());
  b.reset();
  EXPECT_EQ(window.Pages().Pages().size(), 1u);
}

}  // namespace
}  // namespace ui::test
