#pragma once
// The short text that names a button assignment on the mouse's button page: the macro's name, the
// key combination ("CTRL+SHIFT+A"), the clicked mouse button or the repeated key.
#include <string>

#include "macro/button_function_window.h"
#include "macro/key_identity.h"

namespace macro {

// The key a key word presses, named; empty when it has no name.
std::u16string KeyWordName(std::uint16_t word, const KeyNamer& namer);

// The mouse button of a repeated-click block: 0 left, 1 right, 2 middle.
int RepeatedClickButton(const FunctionRecord& record);

std::u16string DescribeAssignment(ButtonFunctionMode mode, const FunctionRecord& record,
                                  const KeyNamer& namer);

}  // namespace macro
