// Times as the user's Windows shows them: converted to the local zone with the daylight-saving
// rule of their own date, written in the regional short date and time.
#pragma once

#include "scan/model/LocalTime.h"

namespace platform {

class RegionalTime final : public scan::LocalTime {
  public:
    scan::CivilTime Civil(scan::WriteTime time) const override;
    std::wstring WindowText(scan::WriteTime time) const override;
};

}  // namespace platform
