// The six looks the window can wear, numbered 1 to 6; 1 is the default.
#pragma once

#include "widgets/Theme.h"

namespace widgets {

constexpr int kLookCount = 6;

bool IsLookNumber(int number);
// The look numbered 1 to 6 (the Options page calls them skins, 皮肤).
const Look& NumberedLook(int number);

}  // namespace widgets
