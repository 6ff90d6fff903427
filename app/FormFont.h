// The window's own font: the run row, the pages' labels, lists and boxes.
#pragma once

#include "widgets/Fonts.h"

namespace app {

inline const widgets::FontSpec kFormFont{L"Arial", -11};

}  // namespace app
