#include "widgets/FocusCycle.h"

namespace widgets {

size_t NextFocusPlace(const std::vector<bool>& canTakeFocus, size_t from, bool backwards) {
    const size_t count = canTakeFocus.size();
    if (count == 0) return kNoPlace;
    // From nowhere, start as if just outside the ends.
    size_t place = from < count ? from : (backwards ? 0 : count - 1);
    for (size_t step = 0; step < count; ++step) {
        place = backwards ? (place + count - 1) % count : (place + 1) % count;
        if (canTakeFocus[place]) return place;
    }
    return kNoPlace;
}

}  // namespace widgets
