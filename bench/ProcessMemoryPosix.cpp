#include <unistd.h>

#include <fstream>

#include "ProcessMemory.h"

namespace bench {

// Reads the resident pages, the second field of /proc/self/statm, and multiplies them by the page
// size; an unreadable file gives 0.
size_t ProcessBytes() {
    size_t pages = 0;
    size_t resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace bench
