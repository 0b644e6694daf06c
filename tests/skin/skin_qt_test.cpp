// The Qt side of the skins: caption text painted on the bitmap rows, the view that shows a skin
// and feeds it mouse events, the window shape, native controls embedded over skin controls, and
// the colour field with its track bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegion>
#include <QTest>

#include "platform/sim_pump.h"
#include "skin/qt/colour_field.h"
#include "skin/qt/embed_control.h"
#include "skin/qt/qt_text_renderer.h"
#include "skin/qt/skin_view.h"
#include "skin/qt/window_moved_event.h"
#include "tests/skin/skin_test_support.h"
#include "tests/support/qt_application.h"

namespace skin::test {
namespace {

class SkinQtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("skin_qt_tests");
  }

  void WriteSkin(const std::string& extraScreen = "") {
    TempDir::Write(dir / "normal.bmp", Bmp24(StatePicture(kNormal)));
    TempDir::Write(dir / "over.bmp", Bmp24(StatePicture(kOver)));
    TempDir::Write(dir / "down.bmp", Bmp24(StatePicture(kDown)));
    TempDir::Write(dir / "skin.ini",
                   "[SCREEN]\nNormal=normal.bmp\nOver=over.bmp\nDown=down.bmp\n" + extraScreen +
                       "[BUTTONPOS]\n1=OK, 10,10,30,20\n2=Edit, 10,40,100,30,20,45,80,20\n");
  }
  std::unique_ptr<TSkin> Create(QWidget* owner, int left = 0, int top = 0) {
    return CreateSkin(dir.path(), "skin.ini", owner, nullptr,
                      [this](TSkin&, TSkinButton& b) { clicks.push_back(b.name); }, left, top,
                      &pump);
  }

  TempDir dir;
  platform::SimPump pump;
  std::vector<std::string> clicks;
};

TEST_F(SkinQtTest, RendererPaintsOnlyInsideTheClip) {
  Bitmap b = Solid(80, 30, Rgb(255, 255, 255));
  QtTextRenderer renderer;
  TextFont font{"DejaVu Sans", 1, 12, kBold};
  renderer.Draw(b, 1, font, Rgb(0, 0, 0), u"WWWWWWWWWWWW", {0, 0, 80, 30}, {10, 0, 40, 30},
                kTextLeft | kTextSingleLineVCentre);
  int dark = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x)
      if (Red(b.Pixel(x, y)) < 128) {
        ++dark;
        EXPECT_TRUE(x >= 10 && x < 40) << x << "," << y;
      }
  EXPECT_GT(dark, 20);

  // Colours reach the blue-green-red rows the right way round.
  Bitmap red = Solid(60, 30, Rgb(255, 255, 255));
  renderer.Draw(red, 1, font, Rgb(255, 0, 0), u"WWWW", red.Bounds(), red.Bounds(), kTextLeft);
  int reddish = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      Colour c = red.Pixel(x, y);
      EXPECT_GE(Red(c), Blue(c));
      if (Red(c) > 200 && Blue(c) < 60 && Green(c) < 60) ++reddish;
    }
  EXPECT_GT(reddish, 10);

  Size one = renderer.Measure(font, u"alpha beta gamma", 0, kTextLeft);
  Size wrapped = renderer.Measure(font, u"alpha beta gamma", one.width / 2, kTextWordWrap);
  EXPECT_GT(one.width, 0);
  EXPECT_GE(wrapped.height, 2 * one.height);
  EXPECT_LT(wrapped.width, one.width);
}

TEST_F(SkinQtTest, ViewShowsTheCompositeAndFeedsClicksToTheSkin) {
  WriteSkin();
  QWidget owner;
  owner.resize(200, 120);
  auto skin = Create(&owner, 5, 7);
  ASSERT_TRUE(skin);
  auto* view = owner.findChild<SkinView*>();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->geometry(), QRect(5, 7, 120, 80));
  QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(3, 4), QColor(3, 4, kNormal * 40).rgb());

  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  QTest::mouseMove(view, QPoint(20, 20));
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(skin->Composite().Pixel(20, 20), PictureColour(kDown, 20, 20));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(clicks, std::vector<std::string>{"OK"});
  EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);

  skin.reset();  // the view the skin created goes with it
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(owner.findChild<SkinView*>());
}

TEST_F(SkinQtTest, BalloonHintGoesAfterFiveSeconds) {
  WriteSkin();
  QWidget owner;
  owner.resize(200, 100);
  auto skin = Create(&owner);
  ASSERT_TRUE(skin);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  auto* host = dynamic_cast<SkinViewHost*>(&skin->Host());
  ASSERT_TRUE(host);
  QElapsedTimer shown;
  shown.start();
  host->ShowBalloon(u"OK", {25, 20}, true);
  ASSERT_TRUE(host->BalloonShowing());
  // Qt's own display time for a short text is 10 s; the deadline lies well below it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !host->BalloonShowing(); }, 8000))
      << "still up after " << shown.elapsed() << " ms";
  EXPECT_GE(shown.elapsed(), 4000);  // it stayed up to be read
}

TEST_F(SkinQtTest, MissingSkinGivesNoSkinAndNoView) {
  QWidget owner;
  EXPECT_FALSE(Create(&owner));
  EXPECT_FALSE(owner.findChild<SkinView*>());
}

TEST_F(SkinQtTest, WindowShapeComesFromTheMask) {
  Bitmap mask = Solid(120, 80, 0xFFFFFF);
  mask.Fill({0, 0, 120, 2}, 0);
  mask.Fill({30, 2, 40, 80}, Rgb(1, 2, 3));
  TempDir::Write(dir / "mask.bmp", Bmp24(mask));
  WriteSkin("Mask=mask.bmp\n");
  QWidget owner;
  auto skin = Create(&owner);
  ASSERT_TRUE(skin);
  skin->ApplyWindowShape({}, true, 0xFFFFFF);
  QRegion expected = QRegion(0, 0, 120, 2) + QRegion(30, 2, 10, 78);
  EXPECT_TRUE((owner.mask() ^ expected).isEmpty());
  EXPECT_FALSE(owner.mask().isEmpty());
}

TEST_F(SkinQtTest, DraggingSendsTheWindowMovedNotification) {
  struct Owner : QWidget {
    int moved = 0;
    bool event(QEvent* e) override {
      if (WindowMovedEvent::Is(e)) ++moved;
      return QWidget::event(e);
    }
  } owner;
  WriteSkin();
  auto skin = Create(&owner);
  ASSERT_TRUE(skin);
  SkinViewHost& host = static_cast<SkinViewHost&>(skin->Host());
  host.NotifyWindowMoved();
  EXPECT_EQ(owner.moved, 1);
  QEvent stray(WindowMovedEvent::kType);
  EXPECT_FALSE(WindowMovedEvent::Is(&stray));
}

TEST_F(SkinQtTest, EmbeddedControlTakesTheTextAreaAndDisablesTheSkinControl) {
  WriteSkin();
  QWidget owner;
  auto skin = Create(&owner, 4, 6);
  ASSERT_TRUE(skin);
  auto* list = new QListWidget(&owner);
  ASSERT_TRUE(EmbedControl(&owner, skin.get(), "Edit", list, false, Rgb(1, 2, 3), kNoColour));
  EXPECT_EQ(list->geometry(), QRect(24, 51, 80, 20));  // text area moved by the image position
  EXPECT_FALSE(skin->FindButton("Edit")->enabled);
  EXPECT_EQ(list->palette().color(QPalette::Text), QColor(1, 2, 3));
  EXPECT_EQ(list->palette().color(QPalette::Base).rgb(),
            QColor(Red(skin->FindButton("Edit")->backgroundColour),
                   Green(skin->FindButton("Edit")->backgroundColour),
                   Blue(skin->FindButton("Edit")->backgroundColour)).rgb());

  // An edit is as high as its text, centred in the area; the sampled background is the
  // composite pixel at the control's corner plus the offset.
  auto* edit = new QLineEdit(&owner);
  ASSERT_TRUE(EmbedControlSampled(&owner, skin.get(), "Edit", edit, 2, 3, false));
  EXPECT_LT(edit->height(), 20);
  EXPECT_EQ(edit->y(), 51 + (20 - edit->height()) / 2);
  EXPECT_EQ(edit->palette().color(QPalette::Base).rgb(), QColor(12, 43, kNormal * 40).rgb());

  auto* other = new QLineEdit(&owner);
  other->show();
  EXPECT_FALSE(EmbedControl(&owner, skin.get(), "Missing", other, true));
  EXPECT_TRUE(other->isHidden());
  EXPECT_FALSE(EmbedControl(&owner, nullptr, "Edit", other, true));
}

// The one colour picker of the colour window and the lighting pages: what the user sees under
// the pointer is what a click there picks, with full colour at the top left and white along the
// bottom of the field, full brightness at the top of the track bar.
TEST_F(SkinQtTest, ColourFieldPicksWhatItShowsUnderThePointer) {
  QWidget owner;
  auto* field = new ColourField(&owner);
  field->setGeometry(0, 0, 121, 81);
  field->TrackBar()->setGeometry(130, 0, 21, 81);
  std::vector<Colour> reported;
  field->SetChangeHandler([&](Colour c) { reported.push_back(c); });
  owner.resize(160, 90);
  owner.show();
  const QImage shown = field->grab().toImage();
  struct Case {
    QPoint at;
    Colour picked;
  };
  const Case cases[] = {
      {{0, 0}, Rgb(255, 0, 0)},        // top left: hue 0, full saturation
      {{120, 0}, Rgb(255, 0, 0)},      // the hue circle closes at the right
      {{60, 0}, Rgb(0, 255, 255)},     // half way: hue 180, cyan
      {{60, 80}, Rgb(255, 255, 255)},  // no saturation along the bottom
  };
  for (const Case& c : cases) {
    field->PickAt(c.at.x(), c.at.y());
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), c.picked) << c.at.x() << "," << c.at.y();
    const QColor pixel = shown.pixelColor(c.at);
    EXPECT_EQ(Rgb(pixel.red(), pixel.green(), pixel.blue()), c.picked)
        << "shown at " << c.at.x() << "," << c.at.y();
  }
  // The track bar: full brightness at the top, black at the bottom, in the field's colour.
  field->PickAt(0, 0);
  field->TrackBar()->PickAt(QPoint(10, 80));
  EXPECT_EQ(reported.back(), Rgb(0, 0, 0));
  field->TrackBar()->PickAt(QPoint(10, 0));
  EXPECT_EQ(reported.back(), Rgb(255, 0, 0));

  // Setting a colour reports nothing; black keeps the hue and saturation shown.
  const std::size_t before = reported.size();
  field->SetColour(Rgb(0, 0, 0));
  EXPECT_EQ(reported.size(), before);
  EXPECT_EQ(field->Hue(), 0);
  EXPECT_EQ(field->Saturation(), 255);
  EXPECT_EQ(field->Value(), 0);

  // Disabled, both lie under a veil.
  const QImage enabledBar = field->TrackBar()->grab().toImage();
  field->setEnabled(false);
  field->TrackBar()->setEnabled(false);
  EXPECT_NE(field->grab().toImage(), shown);
  EXPECT_NE(field->TrackBar()->grab().toImage(), enabledBar);
}

}  // namespace
}  // namespace skin::test

namespace skin::test {
namespace {

// Of the pixels a dark caption on white touches, the share that are neither background nor ink:
// the grey across the glyphs' edges. A caption drawn at the device resolution has edges one
// device pixel wide; a 1x caption enlarged has them as wide as its pixels have become.
double GreyShare(const Bitmap& b) {
  int touched = 0, grey = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const int level = Green(b.Pixel(x, y));
      if (level >= 224) continue;
      ++touched;
      if (level > 48) ++grey;
    }
  return touched ? double(grey) / touched : 1.0;
}

TEST_F(SkinQtTest, CaptionsAreSharpAtTheScreensRatioAndSoftWhenEnlarged) {
  TempDir::Write(dir / "white.bmp", Bmp24(Solid(200, 40, Rgb(255, 255, 255))));
  TempDir::Write(dir / "caption.ini",
                 "[SCREEN]\nNormal=white.bmp\n[BUTTONPOS]\n1=Label, 0,0,200,40\n");
  QWidget owner;
  auto make = [&] {
    auto s = CreateSkin(dir.path(), "caption.ini", &owner, nullptr, {}, 0, 0, &pump);
    s->SetTextColor("Label", Rgb(0, 0, 0), false);
    s->SetCaptionStyle("Label", u"Hamburgefonstiv",
                       CaptionStyle::WithFont({15, kBold, Rgb(0, 0, 0)}));
    return s;
  };
  auto one = make();
  ASSERT_TRUE(one);
  const Bitmap flat = one->Composite();
  for (double scale : {1.25, 1.5, 2.0}) {
    auto sharp = make();
    sharp->SetScale(scale);
    const Bitmap& native = sharp->ScreenComposite();
    const int w = DeviceLength(200, scale), h = DeviceLength(40, scale);
    ASSERT_EQ(native.Width(), w);
    const double nativeShare = GreyShare(native);
    // What the screen showed before: the 1x composite enlarged, smoothly or pixel by pixel.
    // (Enlarged pixel by pixel by 1.25, a quarter of the pixels double: strokes of uneven
    // width rather than grey edges, which this measure does not see.)
    for (Resample how : {Resample::kSmooth, Resample::kNearest}) {
      if (how == Resample::kNearest && scale < 1.5) continue;
      const double enlarged = GreyShare(Resampled(flat, w, h, how));
      EXPECT_LT(nativeShare, 0.8 * enlarged)
          << "scale " << scale << (how == Resample::kSmooth ? " smooth" : " nearest")
          << ": native " << nativeShare << ", enlarged " << enlarged;
    }
    // The same caption measured in skin pixels, whatever the ratio.
    EXPECT_EQ(sharp->FindButton("Label")->captionCut, one->FindButton("Label")->captionCut);
  }
}

}  // namespace
}  // namespace skin::test
