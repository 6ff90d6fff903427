// How an analysis read its tree: by walking the folders, or through the volume's master file
// table. Saved scans record it; the status bar names it.
#pragma once

namespace scan {

enum class ScanMethod { Walk, Mft };

}  // namespace scan
