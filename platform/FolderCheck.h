// The check that a path names a folder. Paths entering the program (command line, drop,
// folder dialog) are made full first (scan::FullPathName), once, so that the check, the
// scan and the summary all see the same folder.
#pragma once

#include <string>

namespace platform {

// Whether the path names an existing folder; also beyond MAX_PATH. Looks at the file system
// as it is, without the 32-bit build's WOW64 redirection.
bool FolderExists(const std::wstring& path);
// Whether anything (file or folder) is there; a trailing "\\" is allowed.
bool EntryExists(const std::wstring& path);

}  // namespace platform
