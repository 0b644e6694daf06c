// The red/green/blue binding of the lighting pages and the colour window, on a plain skin with
// stand-ins for the colour-panel group, its edits and the pause timer: what each move of the user
// stores, refreshes and previews.
#include "device/colour_channels.h"

#include <gtest/gtest.h>

#include <array>

#include "skin/control_names.h"
#include "tests/skin/skin_test_support.h"

namespace device {
namespace {

namespace names = skin_names::colour;

// An edit whose change handler runs on every SetText, as the real edits' does.
class FakeEdit : public RuntimeEdit {
 public:
  std::u16string Text() const override { return text; }
  // Runs onChange on every write, so filling an edit from code reaches the same handler as typing.
  // writes lets the tests see whether an unchanged value was written again.
  void SetText(std::u16string_view t) override {
    text = t;
    ++writes;
    if (onChange) onChange();
  }
  void SetReadOnly(bool) override {}
  void SetEnabled(bool e) override { enabled = e; }
  void SelectAll() override {}
  // Remembers its control so the Embed test can check where it was placed.
  bool Embed(skin::TSkin*, std::string_view control, bool, skin::Colour, skin::Colour) override {
    embeddedAt = control;
    return true;
  }
  bool EmbedSampled(skin::TSkin*, std::string_view, int, int, bool) override { return false; }
  void Hide() override {}
  bool IsVisible() const override { return true; }
  bool HasFocus() const override { return false; }

  std::u16string text;
  int writes = 0;
  bool enabled = true;
  std::string embeddedAt;
  std::function<void()> onChange;
};

// Holds one edit per channel: 0 red, 1 green, 2 blue. moves counts SetColour calls, which is how
// the tests see the field move.
class FakePanel : public ColourPanelGroup {
 public:
  RuntimeEdit& Edit(Channel channel) override { return edits[channel]; }
  void SetColour(skin::Colour c) override {
    colour = c;
    ++moves;
  }
  skin::Colour Colour() const override { return colour; }
  void SetEnabled(bool e) override { enabled = e; }
  bool EmbedField(skin::TSkin*, std::string_view control) override {
    fieldAt = control;
    return true;
  }
  bool EmbedSlider(skin::TSkin*, std::string_view control) override {
    sliderAt = control;
    return true;
  }
  void Hide() override {}

  std::array<FakeEdit, 3> edits;
  skin::Colour colour = 0;
  int moves = 0;
  bool enabled = true;
  std::string fieldAt, sliderAt;
};

// Its only state is enabled, which the tests read as a pending pause. Interval is fixed at 100.
class FakeTimer : public RuntimeTimer {
 public:
  void SetEnabled(bool e) override { enabled = e; }
  bool Enabled() const override { return enabled; }
  void SetInterval(int) override {}
  int Interval() const override { return 100; }
  bool enabled = false;
};

class ColourChannelsTest : public skin::test::SkinFixture {
 protected:
  // Builds a slider and a caption button for each channel and wires each edit's change handler to
  // OnEdit for its channel.
  void SetUp() override {
    Build({"red, 0,0,20,10", "green, 0,10,20,10", "blue, 0,20,20,10", "red_caption, 30,0,20,10",
           "green_caption, 30,10,20,10", "blue_caption, 30,20,20,10"});
    // c is captured by value, so each handler keeps its own channel.
    for (int c = 0; c < 3; ++c)
      panel.edits[std::size_t(c)].onChange = [this, c] {
        channels.OnEdit(ColourPanelGroup::Channel(c));
      };
  }
  // Replaces the binding with callbacks on the fixture: store writes colour, refresh logs its
  // moveField flag and redraws through Show, and preview logs the colour. The log is emptied after
  // binding, so tests see only the refreshes their own action causes.
  void BindAll(bool withPause, ColourChannels::ValueCaptions captions) {
    channels = ColourChannels(
        {.colour = [this] { return colour; },
         .store = [this](std::uint32_t c) { colour = c; },
         .refresh = [this](bool moveField) {
           refreshes.push_back(moveField);
           channels.Show(colour, enabled, moveField);
         },
         .preview = [this] { previews.push_back(colour); }},
        captions);
    ColourChannels::MakeSliders(*skin);
    // Without a timer, field moves preview at once instead of waiting for a pause.
    channels.Bind(skin.get(), &panel, withPause ? &timer : nullptr);
    channels.Show(colour, enabled, true);
    refreshes.clear();
  }
  int Slider(const char* name) { return skin->FindButton(name)->sliderPosition; }
  void OnClick(skin::TSkin&, skin::TSkinButton& b) override { channels.OnClick(b); }

  FakePanel panel;
  FakeTimer timer;
  // Starts with empty callbacks, and each BindAll replaces it.
  ColourChannels channels{{}};
  std::uint32_t colour = 0x112233;  // red 0x33, green 0x22, blue 0x11
  bool enabled = true;
  std::vector<bool> refreshes;
  std::vector<std::uint32_t> previews;
};

// Text becomes a value from 0 to 255. Empty, non-digit or negative text gives 0, anything above
// 255, even beyond integer range, gives 255, and leading zeros are ignored.
TEST(ColourChannelValue, TypedTextsBecomeChannelValues) {
  const std::pair<std::u16string, int> cases[] = {
      {u"", 0},      {u"x", 0},     {u"0", 0},   {u"128", 128}, {u"255", 255},
      {u"256", 255}, {u"999", 255}, {u"12a", 0}, {u"-5", 0},    {u"007", 7},
      {u"99999999999999999999", 255}};
  for (const auto& [text, value] : cases)
    EXPECT_EQ(ChannelValueFromText(text), value) << std::string(text.begin(), text.end());
}

// Colours are laid out as 0xBBGGRR, with channel 0 in the low byte. WithChannel clamps first, so
// 300 writes 0xFF into byte 2 without touching byte 3, and -4 writes 0 into byte 0.
TEST(ColourChannelValue, ChannelsSitInTheirByteOfBgr) {
  EXPECT_EQ(ChannelOf(0x112233, 0), 0x33);
  EXPECT_EQ(ChannelOf(0x112233, 2), 0x11);
  EXPECT_EQ(WithChannel(0x112233, 1, 0x80), 0x118033u);
  EXPECT_EQ(WithChannel(0x112233, 2, 300), 0xFF2233u);  // clamped, no spill into byte 3
  EXPECT_EQ(WithChannel(0x112233, 0, -4), 0x112200u);
}

// From 0x112233, Show sets red's slider to 0x33 and its edit to "51", and blue's caption to "17".
// It also moves the field. The edit handlers run during this, yet nothing is stored or previewed.
TEST_F(ColourChannelsTest, ShowFillsEveryControlWithoutCountingAsTheUsers) {
  BindAll(false, ColourChannels::ValueCaptions::kWrite);
  EXPECT_EQ(Slider(names::kRed), 0x33);
  EXPECT_EQ(Slider(names::kGreen), 0x22);
  EXPECT_EQ(Slider(names::kBlue), 0x11);
  EXPECT_EQ(panel.edits[0].text, u"51");
  EXPECT_EQ(skin->FindButton(names::kBlueCaption)->caption, u"17");
  EXPECT_EQ(panel.colour, 0x112233u);
  // The edits' change handler ran while the binding filled them: nothing stored or previewed.
  EXPECT_TRUE(refreshes.empty());
  EXPECT_TRUE(previews.empty());

  // An edit already showing its value is not written again (its caret stays); the field moves
  // only when asked.
  const int writes = panel.edits[1].writes, moves = panel.moves;
  // Green stays 0x22, so its edit is not rewritten, while blue becomes "0". With moveField false
  // the field stays put, and enabled false disables the panel, the edits, the sliders and the
  // captions.
  channels.Show(0x002233, false, false);
  EXPECT_EQ(panel.edits[1].writes, writes);
  EXPECT_EQ(panel.edits[2].text, u"0");
  EXPECT_EQ(panel.moves, moves);
  EXPECT_FALSE(panel.enabled);
  EXPECT_FALSE(panel.edits[0].enabled);
  EXPECT_FALSE(skin->FindButton(names::kGreen)->enabled);
  EXPECT_FALSE(skin->FindButton(names::kGreenCaption)->enabled);
}

// With kLeave, the captions keep the skin's empty text and stay enabled.
TEST_F(ColourChannelsTest, CaptionsAreLeftAloneWhereTheSkinKeepsThemEmpty) {
  BindAll(false, ColourChannels::ValueCaptions::kLeave);
  EXPECT_EQ(skin->FindButton(names::kRedCaption)->caption, u"");
  EXPECT_TRUE(skin->FindButton(names::kRedCaption)->enabled);
}

// Each case rebinds from 0x112233 with a timer. A slider move or typed text stores the colour,
// refreshes with moveField true and previews once: 300 clamps red to 0xFF and letters set blue to
// 0. A field move refreshes without moving the field and starts the pause instead. 0xFF112233
// counts as the unchanged colour and does nothing.
TEST_F(ColourChannelsTest, EachUserMoveStoresRefreshesAndPreviews) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::uint32_t stored;
    std::vector<bool> refreshes;  // the moveField flag of each refresh
    std::size_t previews;
    bool pausePending;
  };
  const Case cases[] = {
      {"green slider",
       [this] {
         skin->SetSliderPosition(names::kGreen, 0x80);
         skin->FireClick(names::kGreen);
       },
       0x118033, {true}, 1, false},
      {"300 typed into red",
       [this] { panel.edits[0].SetText(u"300"); }, 0x1122FF, {true}, 1,
       false},
      {"letters typed into blue", [this] { panel.edits[2].SetText(u"ab"); },
       0x002233, {true}, 1, false},
      {"field moved", [this] { channels.OnField(0x00FF00); }, 0x00FF00,
       {false}, 0, true},
      {"field moved onto the same colour",
       [this] { channels.OnField(0xFF112233); }, 0x112233, {}, 0, false},
  };
  for (const Case& c : cases) {
    colour = 0x112233;
    BindAll(true, ColourChannels::ValueCaptions::kLeave);
    previews.clear();
    timer.enabled = false;
    c.act();
    EXPECT_EQ(colour, c.stored) << c.what;
    EXPECT_EQ(refreshes, c.refreshes) << c.what;
    EXPECT_EQ(previews.size(), c.previews) << c.what;
    EXPECT_EQ(timer.enabled, c.pausePending) << c.what;
  }
}

// While the timer runs, three drags only update the edits (green 0x20 shows as 32). The first drag
// moves the field. OnPause previews the last colour once and stops the timer, and a later tick
// does nothing.
TEST_F(ColourChannelsTest, AFieldDragPreviewsOnceWhenThePauseEndsOrAtOnceWithoutAPause) {
  BindAll(true, ColourChannels::ValueCaptions::kLeave);
  for (std::uint32_t c : {0x0000FFu, 0x0010FFu, 0x0020FFu}) channels.OnField(c);
  EXPECT_TRUE(previews.empty());
  EXPECT_EQ(panel.edits[1].text, u"32");  // the edits follow every move
  EXPECT_EQ(panel.moves, 1);              // the field is never moved under the pointer
  channels.OnPause();
  EXPECT_EQ(previews, std::vector<std::uint32_t>{0x0020FF});
  EXPECT_FALSE(timer.enabled);
  channels.OnPause();  // a tick after the pause ended shows nothing more
  EXPECT_EQ(previews.size(), 1u);

  // A channel set while a field move waits previews both at once; the pause is dropped.
  channels.OnField(0x00FF00);
  // Blue 16 on top of the waiting 0x00FF00 gives 0x10FF00, previewed at once.
  panel.edits[2].SetText(u"16");
  EXPECT_EQ(previews.back(), 0x10FF00u);
  EXPECT_FALSE(timer.enabled);

  // Rebinding without a timer makes the next field move preview immediately.
  BindAll(false, ColourChannels::ValueCaptions::kLeave);
  previews.clear();
  channels.OnField(0x000001);
  EXPECT_EQ(previews, std::vector<std::uint32_t>{0x000001});
}

// While disabled, slider clicks, field moves and typed text leave colour, refreshes, previews and
// the timer untouched.
TEST_F(ColourChannelsTest, DisabledControlsChangeNothing) {
  enabled = false;
  BindAll(true, ColourChannels::ValueCaptions::kLeave);
  skin->SetSliderPosition(names::kRed, 9);
  channels.OnClick(*skin->FindButton(names::kRed));
  channels.OnField(0x00FF00);
  panel.edits[0].SetText(u"7");
  EXPECT_EQ(colour, 0x112233u);
  EXPECT_TRUE(refreshes.empty());
  EXPECT_TRUE(previews.empty());
  EXPECT_FALSE(timer.enabled);
}

// Embed puts the panel's field and slider and each channel's edit on their named controls.
TEST_F(ColourChannelsTest, EmbedPlacesFieldSliderAndEditsOnTheirControls) {
  BindAll(false, ColourChannels::ValueCaptions::kLeave);
  channels.Embed();
  EXPECT_EQ(panel.fieldAt, names::kColorSelect);
  EXPECT_EQ(panel.sliderAt, names::kColorSelectBar);
  EXPECT_EQ(panel.edits[0].embeddedAt, names::kRedEdit);
  EXPECT_EQ(panel.edits[2].embeddedAt, names::kBlueEdit);
}

}  // namespace
}  // namespace device
