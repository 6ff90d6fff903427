// The user's regional number separators, read when asked so a change takes effect at once.
#pragma once

#include "scan/model/SizeMath.h"

namespace platform {

scan::NumberSeparators UserNumberSeparators();

}  // namespace platform
