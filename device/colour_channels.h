#pragma once
// The red, green and blue controls of one colour, as the lighting pages, the synchronisation page
// and the colour window show them: the skin's sliders "red", "green" and "blue" (with their value
// captions where the skin shows them), and a colour-panel group with its three edits and its
// colour field. The owner keeps the colour; the binding shows it and turns each move of the user
// into the same steps everywhere: store, refresh, preview. A field move previews after a pause
// when the owner gives a pause timer, so that a drag does not flood the device.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "device/runtime_controls.h"
#include "skin/skin.h"

namespace device {

// Red is channel 0 (the low byte of 0x00BBGGRR), blue channel 2.
int ChannelOf(std::uint32_t colour, int channel);
std::uint32_t WithChannel(std::uint32_t colour, int channel, int value);
// The value an edit's text stands for: its number clamped to 0..255, 0 for an empty text or one
// that is not a plain decimal number.
int ChannelValueFromText(std::u16string_view text);

class ColourChannels {
 public:
  struct Owner {
    // The colour the controls show and edit (0x00BBGGRR).
    std::function<std::uint32_t()> colour;
    // The user changed the colour: keep it.
    std::function<void(std::uint32_t colour)> store;
    // Show the owner's controls again (the owner calls Show); `moveField` also moves the field.
    std::function<void(bool moveField)> refresh;
    // Show the colour on the device.
    std::function<void()> preview;
  };
  // Where the owner's skin shows the values as captions ("red_caption"...), they are written too.
  enum class ValueCaptions { kLeave, kWrite };

  explicit ColourChannels(Owner owner, ValueCaptions captions = ValueCaptions::kLeave);

  // The three sliders 0..255 on `skin`.
  static void MakeSliders(skin::TSkin& skin);
  // The controls this binding drives; any may be null. Field moves are previewed when `pause`
  // ticks (the owner routes its tick to OnPause), at once without one.
  void Bind(skin::TSkin* skin, ColourPanelGroup* panel, RuntimeTimer* pause);
  // Places the field, its slider and the three edits over their skin controls.
  void Embed();
  // Shows `colour` on the sliders, captions and edits (writing the edits is not the user's
  // input; an edit already showing the value is left alone, so its caret stays); enables them
  // and the field as given; moves the field only when asked.
  void Show(std::uint32_t colour, bool enabled, bool moveField);

  // ---- What the user does; the owner routes its controls' events here ----
  // A click on a skin control: true when it was one of the three sliders.
  bool OnClick(const skin::TSkinButton& button);
  // An edit's text changed: its value moves the matching slider, which then acts as clicked.
  void OnEdit(ColourPanelGroup::Channel channel);
  // The field or its slider moved to `colour`.
  void OnField(skin::Colour colour);
  void OnPause();
  // A field move still waiting for its preview is dropped.
  void CancelPause();

 private:
  void SetChannel(int channel, int value);

  Owner owner_;
  ValueCaptions captions_;
  skin::TSkin* skin_ = nullptr;
  ColourPanelGroup* panel_ = nullptr;
  RuntimeTimer* pause_ = nullptr;
  bool enabled_ = true;
  bool filling_ = false;  // the binding writes the edits: their change is not the user's
};

}  // namespace device
