/*
 * Keeps a display order together with its inverse, so a row's position is found directly.
 */
#include "views/ListRows.h"

namespace views {

void ListRows::SetOrder(std::vector<uint32_t> order) {
    order_ = std::move(order);
    position_.assign(order_.size(), 0);
    for (uint32_t i = 0; i < order_.size(); ++i) position_[order_[i]] = i;
}

}  // namespace views
