// Where the system looks for libraries loaded at run time (by the system's own functions too:
// the shell, the dialogs, COM). Called first thing at start.
#pragma once

namespace platform {

// System32 only, where Windows offers it (SetDefaultDllDirectories: Windows 8, and Windows 7
// with KB2533623); elsewhere the current directory at least is taken out of the search.
void RestrictLibrarySearch();

}  // namespace platform
