#pragma once
// Native Qt controls (edits, lists, colour panels and colour track bars) placed over skin
// controls: the widget takes the control's text area, font and colours, and the skin control is
// disabled so that it no longer reacts under it.
#include <QWidget>
#include <string_view>

#include "skin/skin.h"

namespace skin {

// `native` must be a child of the skin's owner. A colour of kNoColour takes the control's
// default: its contrast colour for the text, its background colour for the background.
// False (and the widget hidden) when there is no skin or no such control.
bool EmbedControl(QWidget* mainWindow, TSkin* skin, std::string_view name, QWidget* native,
                  bool focus, Colour textColour = kNoColour, Colour background = kNoColour);

// As EmbedControl, with the background taken from the composite pixel at the control's top-left
// corner plus the offset.
bool EmbedControlSampled(QWidget* mainWindow, TSkin* skin, std::string_view name,
                         QWidget* native, int sampleX, int sampleY, bool focus);

}  // namespace skin
