// The system's side of the volume queries.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/VolumeQueries.h"

namespace {

TEST(VolumeQueries, AnEmptyDriveFailsQuietlyInsteadOfRaisingTheNoDiskBox) {
    ::SetErrorMode(SEM_NOGPFAULTERRORBOX);
    platform::RaiseNoDriveErrorBoxes();
    // The flags already set stay.
    EXPECT_EQ(::GetErrorMode(), static_cast<UINT>(SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS |
                                                  SEM_NOOPENFILEERRORBOX));
}

}  // namespace
