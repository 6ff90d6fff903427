// Last-write times the walk must carry as the file system gives them, for a fixture of files
// and folders: the encoding's first second (1980), one long ahead of today, and two it cannot
// hold (before 1980, after 2116). Listed in the order to set them: a folder after what it
// holds, since an entry made in a folder changes the folder's time.
#pragma once

#include <string_view>

#include "scan/model/WriteTime.h"

namespace testing_support {

struct TimedEntry {
    const char* path;      // relative, '/' between names; "" is the root
    scan::CivilTime time;  // UTC
    bool holdable;         // within what the encoding holds
    bool IsFile() const { return std::string_view(path).find('.') != std::string_view::npos; }
};

inline constexpr TimedEntry kTimedEntries[] = {
    {"times/future.bin", {2090, 6, 15, 12, 0, 0}, true},
    {"times/first-second.bin", {1980, 1, 1, 0, 0, 0}, true},
    {"times/before-1980.bin", {1970, 1, 2, 0, 0, 0}, false},
    {"times/far-future.bin", {2200, 1, 1, 0, 0, 0}, false},
    {"times/old/a.txt", {2005, 3, 1, 8, 30, 0}, true},
    {"times/old/deeper/b.txt", {2012, 7, 9, 23, 59, 59}, true},
    {"times/old/deeper", {1999, 12, 31, 0, 0, 0}, true},
    {"times/old", {2010, 1, 1, 0, 0, 0}, true},
    {"times", {2003, 5, 5, 0, 0, 0}, true},
    {"", {2001, 9, 9, 1, 46, 40}, true},
};
// The newest of them all, and the newest below times/old.
inline constexpr scan::CivilTime kNewestTimed{2090, 6, 15, 12, 0, 0};
inline constexpr scan::CivilTime kNewestInOld{2012, 7, 9, 23, 59, 59};

}  // namespace testing_support
