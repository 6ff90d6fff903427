// Where the keyboard focus goes next among places in order (Tab through a window's controls,
// arrows through a group of radio buttons or tabs); portable.
#pragma once

#include <cstddef>
#include <vector>

namespace widgets {

constexpr size_t kNoPlace = static_cast<size_t>(-1);

// The first place after `from` (before it when backwards) that can take the focus, going
// round past the end; from kNoPlace the search starts at the first (or the last) place.
// `from` itself is chosen only when no other place can take the focus. kNoPlace when none can.
size_t NextFocusPlace(const std::vector<bool>& canTakeFocus, size_t from, bool backwards);

}  // namespace widgets
