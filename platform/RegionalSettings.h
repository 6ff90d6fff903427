// The user's regional number separators, read when asked so a change takes effect at once.
#pragma once

#include "scan/model/NumberText.h"

namespace platform {

scan::NumberSeparators UserNumberSeparators();

}  // namespace platform
