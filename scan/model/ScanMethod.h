// How an analysis read its tree: by walking the folders, or through the volume's master file
// table. Scan files record it; the status bar names it.
#pragma once

#include <cstdint>

namespace scan {

// Its values are stored in scan files.
enum class ScanMethod : uint8_t { Walk = 0, Mft = 1 };

}  // namespace scan
